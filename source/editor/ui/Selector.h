#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora::ui
{
// A choice parameter shown as a row (or column) of buttons with the current
// choice lit, like radio buttons. Clicking the lit one sends nothing.
class Selector : public juce::Component
{
public:
    Selector (juce::AudioProcessorValueTreeState& parameterState, const juce::String& parameterID,
              juce::StringArray items);

    void resized() override;

    // Buttons side by side when true, stacked when false; set before the first layout.
    bool horizontal = false;

private:
    void showIndex (float value);

    juce::RangedAudioParameter* parameter;
    juce::ParameterAttachment attachment;
    juce::OwnedArray<juce::TextButton> buttons;
    int index = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Selector)
};
} // namespace pelmora::ui
