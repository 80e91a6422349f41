#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora::ui
{
// A choice parameter shown by name between "<" and ">" buttons. The arrows step
// through the names with wrap-around; a click on the name opens the whole list.
// Every change reaches the host as one complete gesture.
class Stepper : public juce::Component
{
public:
    Stepper (juce::AudioProcessorValueTreeState& parameterState, const juce::String& parameterID,
             const juce::StringArray& names);

    void resized() override;

private:
    void showIndex (float value);
    void step (int delta);
    void showList();

    juce::RangedAudioParameter* parameter;
    juce::ParameterAttachment attachment;
    juce::StringArray items;
    juce::TextButton prevButton { "<" };
    juce::TextButton nextButton { ">" };
    juce::TextButton lcdButton;
    int index = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stepper)
};
} // namespace pelmora::ui

namespace pelmora
{
using ui::Stepper;
} // namespace pelmora
