#include "Onsets.h"

#include <cmath>

namespace pelmora::ardour
{
namespace
{
std::vector<double> cumulativeEnergy (const std::vector<float>& signal)
{
    std::vector<double> sums (signal.size() + 1, 0.0);
    for (size_t i = 0; i < signal.size(); ++i)
        sums[i + 1] = sums[i] + (double) signal[i] * (double) signal[i];
    return sums;
}

std::vector<float> lowBand (const std::vector<float>& signal, double sampleRate)
{
    // A second-order low-pass at 200 Hz keeps the kick's body, which sweeps down
    // from 230 Hz, and most of the chords and all of the hats out.
    std::vector<float> low (signal);
    juce::IIRFilter filter;
    filter.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, 200.0));
    filter.processSamples (low.data(), (int) low.size());
    return low;
}
} // namespace

Onsets::Onsets (const juce::AudioBuffer<float>& audioToScan, double rate)
    : audio (audioToScan), sampleRate (rate), mono ((size_t) audioToScan.getNumSamples())
{
    for (int i = 0; i < audio.getNumSamples(); ++i)
        mono[(size_t) i] = 0.5f * (audio.getSample (0, i) + audio.getSample (1, i));
    lowEnergy = cumulativeEnergy (lowBand (mono, sampleRate));
    allEnergy = cumulativeEnergy (mono);

    std::vector<float> steps (mono.size(), 0.0f);
    for (size_t i = 1; i < mono.size(); ++i)
        steps[i] = mono[i] - mono[i - 1];
    stepEnergy = cumulativeEnergy (steps);
}

double Onsets::energy (const std::vector<double>& cumulative, juce::int64 from, juce::int64 to) const
{
    const auto size = (juce::int64) mono.size();
    from = juce::jlimit ((juce::int64) 0, size, from);
    to = juce::jlimit ((juce::int64) 0, size, to);
    return to > from ? cumulative[(size_t) to] - cumulative[(size_t) from] : 0.0;
}

double Onsets::lowSwell (juce::int64 frame) const
{
    const auto window = (juce::int64) (0.06 * sampleRate);
    const double before = energy (lowEnergy, frame - window, frame);
    const double after = energy (lowEnergy, frame, frame + window);
    return after / std::max (before, 1e-12);
}

std::optional<juce::int64> Onsets::kickNear (juce::int64 frame, juce::int64 searchFrames) const
{
    if (lowSwell (frame) < 2.0)
        return std::nullopt;

    // The click: the first sample whose step from the one before (the click is
    // white noise, the bodies below it are smooth) is well above the steps of
    // the 20 ms before the search window, and stays so for half a millisecond.
    const auto background = energy (stepEnergy, frame - searchFrames - (juce::int64) (0.02 * sampleRate),
                                    frame - searchFrames)
        / (0.02 * sampleRate);
    const auto sustain = (juce::int64) (0.0005 * sampleRate);
    for (auto i = std::max ((juce::int64) 1, frame - searchFrames); i <= frame + searchFrames; ++i)
        if (energy (stepEnergy, i, i + 1) > 8.0 * background
            && energy (stepEnergy, i, i + sustain) > 4.0 * background * (double) sustain)
            return i;
    return std::nullopt;
}

std::optional<juce::int64> Onsets::firstRise (juce::int64 from, juce::int64 to) const
{
    const auto window = (juce::int64) (0.02 * sampleRate);
    const auto hop = (juce::int64) (0.002 * sampleRate);
    const double floorEnergy = std::pow (10.0, -90.0 / 10.0) * (double) window;
    for (auto t = from + window; t + window <= to; t += hop)
    {
        const double before = energy (allEnergy, t - window, t);
        const double after = energy (allEnergy, t, t + window);
        if (after > floorEnergy && after > 8.0 * before)
            return t;
    }
    return std::nullopt;
}

float Onsets::peakDb (juce::int64 from, juce::int64 to) const
{
    from = juce::jlimit ((juce::int64) 0, (juce::int64) audio.getNumSamples(), from);
    to = juce::jlimit ((juce::int64) 0, (juce::int64) audio.getNumSamples(), to);
    if (to <= from)
        return -200.0f;
    const float peak = std::max (audio.getMagnitude (0, (int) from, (int) (to - from)),
                                 audio.getMagnitude (1, (int) from, (int) (to - from)));
    return juce::Decibels::gainToDecibels (peak, -200.0f);
}
} // namespace pelmora::ardour
