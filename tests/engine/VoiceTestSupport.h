#pragma once

#include "engine/GrooveEngine.h"
#include "engine/VoiceSeed.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Small helpers for the voice and mix tests: render a voice or an engine into
// plain vectors and measure what came out.
namespace pelmora::test
{
struct StereoSignal
{
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoSignal (int numSamples = 0)
        : left ((size_t) numSamples, 0.0f), right ((size_t) numSamples, 0.0f) {}

    int size() const { return (int) left.size(); }

    float peak() const
    {
        float p = 0.0f;
        for (size_t i = 0; i < left.size(); ++i)
            p = std::max ({ p, std::abs (left[i]), std::abs (right[i]) });
        return p;
    }

    bool allFinite() const
    {
        for (size_t i = 0; i < left.size(); ++i)
            if (! std::isfinite (left[i]) || ! std::isfinite (right[i]))
                return false;
        return true;
    }

    bool silent() const { return peak() == 0.0f; }
};

// Renders numSamples of a single voice, which adds into cleared channels.
template <typename Voice>
StereoSignal renderVoice (Voice& voice, int numSamples)
{
    StereoSignal out (numSamples);
    voice.render (out.left.data(), out.right.data(), numSamples);
    return out;
}

// Root mean square of samples [begin, end) of one channel.
inline double rms (const std::vector<float>& x, int begin, int end)
{
    double sum = 0.0;
    for (int i = begin; i < end; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return end > begin ? std::sqrt (sum / (end - begin)) : 0.0;
}

inline int samplesFor (double seconds, double sampleRate)
{
    return (int) std::lround (seconds * sampleRate);
}

// Settings with only the given part switched on.
inline GrooveSettings soloSettings (int part)
{
    GrooveSettings s;
    for (int p = 0; p < 4; ++p)
        s.partOn[(size_t) p] = p == part;
    return s;
}

// Every part at 0 dB, volume 0 dB, no space.
inline GrooveMix plainMix (float space = 0.0f)
{
    GrooveMix m;
    m.levelDb = { 0.0f, 0.0f, 0.0f, 0.0f };
    m.space = space;
    m.volumeDb = 0.0f;
    return m;
}

// An engine on its own clock, rendering consecutive blocks the way a host does.
class EngineRun
{
public:
    EngineRun (const GrooveSettings& s, const GrooveMix& m, double rate = 48000.0, double tempo = 120.0, int blockSize = 512)
        : sampleRate (rate), bpm (tempo), block (blockSize)
    {
        engine.setMix (m);
        engine.prepare (rate, blockSize);
        engine.setSettings (s);
    }

    // Renders numSamples in host blocks, advancing the position when playing.
    StereoSignal render (int numSamples, bool playing = true)
    {
        StereoSignal out (numSamples);
        for (int done = 0; done < numSamples; done += block)
        {
            const int n = std::min (block, numSamples - done);
            engine.render (out.left.data() + done, out.right.data() + done, n, position, bpm, playing);
            if (playing)
                position += n * bpm / 60.0 / sampleRate;
        }
        return out;
    }

    int samplesPerBeat() const { return (int) std::lround (sampleRate * 60.0 / bpm); }

    GrooveEngine engine;
    double sampleRate;
    double bpm;
    int block;
    double position = 0.0;
};
} // namespace pelmora::test
