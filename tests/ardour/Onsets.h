#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

namespace pelmora::ardour
{
// Finds where sounds start in a stereo recording.
class Onsets
{
public:
    Onsets (const juce::AudioBuffer<float>& audio, double sampleRate);

    // A kick starting near `frame`: its low band (below 200 Hz) swells at least
    // twofold across the frame, and its attack click starts within
    // `searchFrames` of it. Returns the click's first sample.
    std::optional<juce::int64> kickNear (juce::int64 frame, juce::int64 searchFrames) const;

    // How much the low band swells across `frame` (energy in the 60 ms after
    // over the 60 ms before).
    double lowSwell (juce::int64 frame) const;

    // The first frame in [from, to) at which a new sound starts: the energy of
    // 20 ms rises more than eightfold (9 dB) over the 20 ms before, above
    // -90 dBFS; a dying tail never does.
    std::optional<juce::int64> firstRise (juce::int64 from, juce::int64 to) const;

    // The peak level in dBFS over [from, to) of both channels.
    float peakDb (juce::int64 from, juce::int64 to) const;

private:
    double energy (const std::vector<double>& cumulative, juce::int64 from, juce::int64 to) const;

    const juce::AudioBuffer<float>& audio;
    double sampleRate;
    std::vector<float> mono;
    std::vector<double> lowEnergy;  // cumulative energy of the low band
    std::vector<double> allEnergy;  // cumulative energy of the mono signal
    std::vector<double> stepEnergy; // cumulative energy of its sample-to-sample steps
};
} // namespace pelmora::ardour
