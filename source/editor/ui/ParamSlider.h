#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora::ui
{
// A rotary slider bound to one continuous parameter: 270-degree sweep, value
// box below, double-click (or Alt-click) to reset, and keyboard control.
class ParamSlider : public juce::Slider
{
public:
    ParamSlider (juce::AudioProcessorValueTreeState& parameterState, const juce::String& parameterID);

    bool keyPressed (const juce::KeyPress& key) override;
    void lookAndFeelChanged() override;

private:
    void nudge (double delta);
    void setValueAsGesture (double newValue);
    double legalValue (double value) const;

    juce::RangedAudioParameter* parameter;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamSlider)
};
} // namespace pelmora::ui
