#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pelmora::ui
{
// A vertical meter of 14 LED segments spanning -48 dB (nothing lit) to +3 dB
// (all lit): ten green, three amber, one red. A new level repaints only the
// segments that went on or off.
class LedMeter : public juce::Component
{
public:
    LedMeter() = default;

    // The peak since the last call, as a linear magnitude (1.0 = full scale).
    void setLevel (float peak);

    void paint (juce::Graphics& g) override;

    static constexpr int numSegments = 14;

private:
    // How many segments, from the bottom, the display level lights.
    int litCount() const noexcept;
    juce::Rectangle<float> segmentArea (int segment) const;

    float level = 0.0f;
    float displayLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedMeter)
};
} // namespace pelmora::ui
