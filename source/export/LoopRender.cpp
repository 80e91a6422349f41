#include "LoopRender.h"

#include "engine/GrooveEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace pelmora
{
namespace
{
constexpr int renderBlockSize = 512;
constexpr int numPasses = 2;

// The loop's length in samples at this tempo and rate; 0 when it has none.
long long loopLengthSamples (double lengthBeats, double bpm, double sampleRate)
{
    if (! (bpm > 0.0) || ! (sampleRate > 0.0))
        return 0;

    const double samples = lengthBeats * 60.0 / bpm * sampleRate;
    // Anything past a buffer's int range is no loop a caller can hold.
    if (! std::isfinite (samples) || samples <= 0.0 || samples * numPasses + renderBlockSize >= (double) std::numeric_limits<int>::max())
        return 0;

    return std::llround (samples);
}
} // namespace

juce::AudioBuffer<float> renderLoop (const GrooveSettings& settings, const GrooveMix& mix,
                                     double bpm, double sampleRate)
{
    juce::AudioBuffer<float> result (2, 0);
    if (! (bpm > 0.0) || ! (sampleRate > 0.0))
        return result;

    // The engine holds its voice pools by value; it lives on the heap so that a
    // caller with a small stack (a host's message thread) is safe.
    auto engine = std::make_unique<GrooveEngine>();
    engine->setMix (mix);
    engine->prepare (sampleRate, renderBlockSize);
    engine->setSettings (settings);

    const auto length = (int) loopLengthSamples (engine->builtLoop().lengthBeats, bpm, sampleRate);
    if (length <= 0)
        return result;

    // The render runs on to the end of the block that holds the pass's last sample, so
    // that block is a whole one, as in a groove that plays on. A shorter final block
    // would draw a note that starts just after the pass (within half a sample) onto its
    // own last sample.
    const int passesEnd = length * numPasses;
    const int total = (passesEnd + renderBlockSize - 1) / renderBlockSize * renderBlockSize;
    juce::AudioBuffer<float> scratch (2, total);
    scratch.clear();

    float* left = scratch.getWritePointer (0);
    float* right = scratch.getWritePointer (1);

    for (int offset = 0; offset < total; offset += renderBlockSize)
    {
        const double position = offset * bpm / 60.0 / sampleRate;
        engine->render (left + offset, right + offset, renderBlockSize, position, bpm, true);
    }

    result.setSize (2, length);
    for (int channel = 0; channel < 2; ++channel)
        result.copyFrom (channel, 0, scratch, channel, length, length);

    return result;
}
} // namespace pelmora
