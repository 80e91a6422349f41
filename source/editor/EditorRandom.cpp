// RANDOM, the arrows that go back and forward through its presses, their keys,
// and the menus that keep parts and the chords out of it.
#include "Editor.h"
#include "EditorLayout.h"

#include "core/Names.h"
#include "theme/Drawing.h"

namespace pelmora
{
namespace
{
constexpr int keepItem = 1;
const juce::String keepItemText ("Keep when RANDOM");

const juce::KeyPress backKey ('z', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress forwardKey ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);
} // namespace

void Editor::randomClicked()
{
    const bool changed = processor.randomiser.randomise (random);
    if (! changed)
        showStatus (everythingKeptText);
    else if (statusText == everythingKeptText)
        showStatus (initialStatusText);

    updateHistoryButtons();
}

void Editor::goBack()
{
    processor.randomiser.back();
    updateHistoryButtons();
}

void Editor::goForward()
{
    processor.randomiser.forward();
    updateHistoryButtons();
}

void Editor::updateHistoryButtons()
{
    backButton.setEnabled (processor.randomiser.canGoBack());
    forwardButton.setEnabled (processor.randomiser.canGoForward());
}

bool Editor::keyPressed (const juce::KeyPress& key)
{
    // Taken even when there is nothing to go to: in this window the keys belong
    // to RANDOM's history, never to what the host would undo.
    if (key == backKey)
    {
        goBack();
        return true;
    }
    if (key == forwardKey)
    {
        goForward();
        return true;
    }
    return false;
}

void Editor::showKeepMenu (int keep)
{
    juce::PopupMenu menu;
    menu.addItem (keepItem, keepItemText, true, processor.randomiser.isKept (keep));
    menu.setLookAndFeel (&lookAndFeel);

    auto options = juce::PopupMenu::Options().withTargetComponent (&content);
    if (keep >= 0 && keep < (int) partToggles.size())
        options = options.withTargetComponent (&partToggles[(size_t) keep]);
    else
        options = options.withTargetScreenArea (content.localAreaToGlobal (layout::chordsCaption));

    // The window may close while the menu is open: the callback holds a weak pointer.
    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<Editor> (this), keep] (int result) {
        if (safeThis != nullptr && result == keepItem)
            safeThis->setKept (keep, ! safeThis->processor.randomiser.isKept (keep));
    });
}

void Editor::setKept (int keep, bool kept)
{
    processor.randomiser.setKept (keep, kept);
    updateKeepMarks();
    if (statusText == everythingKeptText)
        showStatus (initialStatusText);
}

void Editor::updateKeepMarks()
{
    for (int p = 0; p < (int) partToggles.size(); ++p)
    {
        auto& toggle = partToggles[(size_t) p];
        const bool kept = processor.randomiser.isKept (p);
        const bool changed = theme::flagOf (toggle, "kept") != kept;

        toggle.getProperties().set ("kept", kept);
        const auto tip = "Switch the " + partNames()[p].toLowerCase() + " on or off";
        toggle.setTooltip (kept ? tip + " (kept when RANDOM)" : tip);
        if (changed)
            toggle.repaint();
    }
    content.repaint (layout::chordsCaption);
}

void Editor::showStatus (const juce::String& text)
{
    statusText = text;
    content.repaint (layout::barPanel);
}
} // namespace pelmora
