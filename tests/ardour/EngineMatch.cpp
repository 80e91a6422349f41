#include "EngineMatch.h"

#include "engine/GrooveEngine.h"

#include <cmath>

namespace pelmora::ardour
{
namespace
{
constexpr int frameLength = 4096;
constexpr int frameHop = 8192;
constexpr int lowestNote = 43;  // G2
constexpr int highestNote = 95; // B6

juce::AudioBuffer<float> renderEngine (double sampleRate, double startSample, int numSamples, double bpm)
{
    constexpr int blockSize = 1024;
    GrooveEngine engine;
    engine.setMix (GrooveMix {});
    engine.prepare (sampleRate, blockSize);
    engine.setSettings (GrooveSettings {});

    const double samplesPerBeat = sampleRate * 60.0 / bpm;
    juce::AudioBuffer<float> rendered (2, numSamples);
    for (int done = 0; done < numSamples; done += blockSize)
    {
        const int n = std::min (blockSize, numSamples - done);
        engine.render (rendered.getWritePointer (0, done), rendered.getWritePointer (1, done), n,
                       (startSample + done) / samplesPerBeat, bpm, true);
    }
    return rendered;
}

// The magnitude at each semitone of a Hann-windowed frame of the mono signal
// (Goertzel's algorithm, one frequency at a time).
std::vector<double> semitoneSpectrum (const juce::AudioBuffer<float>& audio, int start, double sampleRate)
{
    std::vector<double> frame (frameLength);
    for (int i = 0; i < frameLength; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / frameLength);
        frame[(size_t) i] = window * 0.5 * (audio.getSample (0, start + i) + audio.getSample (1, start + i));
    }

    std::vector<double> magnitudes;
    for (int note = lowestNote; note <= highestNote; ++note)
    {
        const double hz = 440.0 * std::pow (2.0, (note - 69) / 12.0);
        const double coefficient = 2.0 * std::cos (juce::MathConstants<double>::twoPi * hz / sampleRate);
        double s1 = 0.0, s2 = 0.0;
        for (const double x : frame)
        {
            const double s0 = x + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        magnitudes.push_back (std::sqrt (std::max (0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)));
    }
    return magnitudes;
}
} // namespace

double spectralDistanceToEngine (const Capture& capture, const Capture::Roll& roll, double bpm)
{
    const auto start = capture.soundStart (roll);
    const int length = (int) (roll.end - start);
    if (start < 0 || length < frameLength)
        return 0.0;

    const auto rendered = renderEngine (capture.sampleRate, (double) roll.position, length, bpm);
    double difference = 0.0, reference = 0.0;
    for (int offset = 0; offset + frameLength <= length; offset += frameHop)
    {
        const auto captured = semitoneSpectrum (capture.audio, (int) start + offset, capture.sampleRate);
        const auto expected = semitoneSpectrum (rendered, offset, capture.sampleRate);
        for (size_t i = 0; i < expected.size(); ++i)
        {
            difference += (captured[i] - expected[i]) * (captured[i] - expected[i]);
            reference += expected[i] * expected[i];
        }
    }
    return 10.0 * std::log10 (difference / std::max (reference, 1e-30) + 1e-30);
}
} // namespace pelmora::ardour
