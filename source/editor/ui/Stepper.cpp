#include "Stepper.h"

#include "ParameterLookUp.h"

namespace pelmora::ui
{
Stepper::Stepper (juce::AudioProcessorValueTreeState& parameterState, const juce::String& parameterID,
                  const juce::StringArray& names)
    : parameter (&parameterFor (parameterState, parameterID)),
      attachment (
          *parameter, [this] (float value) { showIndex (value); }, nullptr),
      items (names)
{
    const auto name = parameter->getName (64);
    lcdButton.setTooltip (name + ": click for the list, or use the arrows");
    prevButton.setTooltip ("Previous " + name.toLowerCase());
    nextButton.setTooltip ("Next " + name.toLowerCase());

    prevButton.onClick = [this] { step (-1); };
    nextButton.onClick = [this] { step (+1); };
    lcdButton.onClick = [this] { showList(); };

    addAndMakeVisible (prevButton);
    addAndMakeVisible (lcdButton);
    addAndMakeVisible (nextButton);

    attachment.sendInitialUpdate();
}

void Stepper::showIndex (float value)
{
    index = juce::roundToInt (value);
    lcdButton.setButtonText (juce::isPositiveAndBelow (index, items.size()) ? items[index] : juce::String());
}

void Stepper::step (int delta)
{
    const int n = items.size();
    if (n == 0)
        return;

    const int newIndex = (((index + delta) % n) + n) % n;
    attachment.setValueAsCompleteGesture ((float) newIndex);
}

void Stepper::showList()
{
    juce::PopupMenu menu;
    for (int i = 0; i < items.size(); ++i)
        menu.addItem (i + 1, items[i], true, i == index);

    // A menu window has no parent component, so it is told which style to use.
    menu.setLookAndFeel (&getLookAndFeel());

    // The menu can outlive this widget (the window may close while it is open),
    // so the callback holds only a weak pointer.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&lcdButton),
                        [safeThis = juce::Component::SafePointer<Stepper> (this)] (int result) {
                            if (safeThis == nullptr || result <= 0)
                                return;
                            safeThis->attachment.setValueAsCompleteGesture ((float) (result - 1));
                        });
}

void Stepper::resized()
{
    auto r = getLocalBounds();
    prevButton.setBounds (r.removeFromLeft (juce::jmin (26, r.getWidth())));
    nextButton.setBounds (r.removeFromRight (juce::jmin (26, r.getWidth())));
    lcdButton.setBounds (r.getX() + 3, r.getY(), juce::jmax (r.getWidth() - 6, 0), r.getHeight());
}
} // namespace pelmora::ui
