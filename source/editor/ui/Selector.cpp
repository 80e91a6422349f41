#include "Selector.h"

#include "ParameterLookUp.h"

namespace pelmora::ui
{
Selector::Selector (juce::AudioProcessorValueTreeState& parameterState, const juce::String& parameterID,
                    juce::StringArray items)
    : parameter (&parameterFor (parameterState, parameterID)),
      attachment (
          *parameter, [this] (float value) { showIndex (value); }, nullptr)
{
    const auto name = parameter->getName (64);
    for (int i = 0; i < items.size(); ++i)
    {
        auto* button = buttons.add (new juce::TextButton (items[i]));
        button->setClickingTogglesState (false);
        button->setWantsKeyboardFocus (true);
        button->setTitle (name + ": " + items[i]);
        button->onClick = [this, i] { attachment.setValueAsCompleteGesture ((float) i); };
        addAndMakeVisible (button);
    }

    attachment.sendInitialUpdate();
}

void Selector::showIndex (float value)
{
    index = juce::roundToInt (value);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (i == index, juce::dontSendNotification);
}

void Selector::resized()
{
    auto r = getLocalBounds();
    const int n = juce::jmax (buttons.size(), 1);

    if (horizontal)
    {
        const int slot = r.getWidth() / n;
        for (auto* button : buttons)
        {
            auto area = r.removeFromLeft (juce::jmin (slot, r.getWidth()));
            button->setBounds (area.getX() + 1, area.getY(), juce::jmax (area.getWidth() - 2, 0), area.getHeight());
        }
    }
    else
    {
        const int slot = r.getHeight() / n;
        for (auto* button : buttons)
        {
            auto area = r.removeFromTop (juce::jmin (slot, r.getHeight()));
            button->setBounds (area.getX(), area.getY() + 1, area.getWidth(), juce::jmax (area.getHeight() - 2, 0));
        }
    }
}
} // namespace pelmora::ui
