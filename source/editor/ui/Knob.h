#pragma once

#include "ParamSlider.h"

namespace pelmora::ui
{
// A captioned knob: the caption above a ParamSlider, with a tint colour, an
// optional bipolar arc and a dimmed state.
class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& parameterState, const juce::String& parameterID,
          const juce::String& label, juce::Colour tint, bool bipolar);

    // Shows the knob normally or dimmed (faded, grey arc and value); it keeps working either way.
    void setDim (bool dim);

    void resized() override;
    void paint (juce::Graphics& g) override;

    ParamSlider slider;

private:
    juce::String label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace pelmora::ui
