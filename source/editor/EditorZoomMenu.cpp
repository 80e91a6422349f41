#include "Editor.h"
#include "EditorLayout.h"

#include <cmath>

namespace pelmora
{
float Editor::currentZoom() const noexcept
{
    return getWidth() > 0 ? (float) getWidth() / (float) layout::editorBounds.getWidth() : 1.0f;
}

void Editor::setZoom (float newZoom)
{
    const auto size = (layout::editorBounds.toFloat() * zoom::limited (newZoom)).toNearestInt();
    setSize (size.getWidth(), size.getHeight());
}

float Editor::largestZoomOnScreen() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isOnDesktop() || getParentComponent() != nullptr ? displays.getDisplayForRect (getScreenBounds())
                                                                           : displays.getPrimaryDisplay();
    if (display == nullptr)
        return zoom::largest;

    // the window at 100 % as the screen shows it: with the host's scale
    const auto atOne = layout::editorBounds.toFloat() * juce::Component::getApproximateScaleFactorForComponent (this);
    const auto area = display->userArea.toFloat();
    return std::min ({ zoom::largest, area.getWidth() / atOne.getWidth(), area.getHeight() / atOne.getHeight() });
}

void Editor::showZoomMenu (juce::Point<int> screenPosition)
{
    const float now = currentZoom();
    const float fits = std::max (largestZoomOnScreen(), 1.0f);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Window size");
    for (const int percent : zoom::menuPercentages)
    {
        const float choice = (float) percent / 100.0f;
        menu.addItem (percent, juce::String (percent) + " %", choice <= fits + 1.0e-3f, std::abs (choice - now) < 5.0e-3f);
    }

    // A menu window has no parent component, so it is told which style to use;
    // it takes the scale of the window it belongs to.
    menu.setLookAndFeel (&lookAndFeel);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }),
                        [safeThis = juce::Component::SafePointer<Editor> (this)] (int chosen) {
                            if (safeThis != nullptr && chosen > 0)
                                safeThis->setZoom ((float) chosen / 100.0f);
                        });
}
} // namespace pelmora
