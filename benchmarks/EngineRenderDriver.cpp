// Renders exactly N seconds of a measured groove and nothing else, for counting
// instructions with a deterministic tool:
//   valgrind --tool=callgrind pelmora_engine_render default 10 [baseline]
// Grooves: default, busy, pad (the engine in 512-sample blocks at 48 kHz), and
// processor (the default groove through the processor's block callback in
// 64-sample blocks, preview on). Running it for 0 seconds gives the fixed cost
// of starting up, to subtract. "baseline" keeps the engine to SSE2 where it
// would use AVX2; "buses" sends every part and the space return to buses of
// their own. Prints a checksum of the output (the main output and the buses).
#include "engine/GrooveEngine.h"
#include "Grooves.h"
#include "processor/Processor.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace pelmora;

double checksum (const float* left, const float* right, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) left[i] - (double) right[i] * 0.5;
    return sum;
}

double renderEngine (const grooves::Groove& groove, int seconds, bool baseline, bool partBuses)
{
    GrooveEngine engine;
    engine.setMix (groove.mix);
    engine.prepare (grooves::sampleRate, grooves::blockSize);
    if (baseline)
        engine.setVectorPath (VectorPath::baseline);
    engine.setSettings (groove.settings);

    std::vector<float> left (grooves::blockSize), right (grooves::blockSize);
    std::vector<float> busSamples ((size_t) (2 * numPartBuses * grooves::blockSize));
    PartOutputs parts;
    for (int bus = 0; partBuses && bus < numPartBuses; ++bus)
        parts.setBus (bus, busSamples.data() + 2 * bus * grooves::blockSize,
                      busSamples.data() + (2 * bus + 1) * grooves::blockSize);

    const auto total = (long long) seconds * (long long) grooves::sampleRate;
    double position = 0.0, sum = 0.0;
    for (long long done = 0; done < total; done += grooves::blockSize)
    {
        const int n = (int) std::min<long long> (grooves::blockSize, total - done);
        engine.render (left.data(), right.data(), n, position, grooves::bpm, true, parts);
        position += n * grooves::bpm / 60.0 / grooves::sampleRate;
        sum += checksum (left.data(), right.data(), n);
        for (int bus = 0; partBuses && bus < numPartBuses; ++bus)
            sum += checksum (parts.left[(size_t) bus], parts.right[(size_t) bus], n);
    }
    return sum;
}

double renderProcessor (int seconds)
{
    constexpr int block = 64;
    juce::ScopedJuceInitialiser_GUI juce;
    Processor processor;
    processor.setPlayConfigDetails (0, 2, grooves::sampleRate, block);
    processor.prepareToPlay (grooves::sampleRate, block);
    processor.playState.previewOn.store (true);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const auto blocks = (long long) seconds * (long long) grooves::sampleRate / block;
    double sum = 0.0;
    for (long long b = 0; b < blocks; ++b)
    {
        processor.processBlock (buffer, midi);
        sum += checksum (buffer.getReadPointer (0), buffer.getReadPointer (1), block);
    }
    processor.releaseResources();
    return sum;
}
} // namespace

int main (int argc, char** argv)
{
    const std::string name = argc > 1 ? argv[1] : "default";
    const int seconds = argc > 2 ? std::atoi (argv[2]) : 10;
    const std::string option = argc > 3 ? argv[3] : "";
    const bool baseline = option == "baseline";
    const bool partBuses = option == "buses";

    double sum = 0.0;
    grooves::Groove groove;
    if (name == "processor")
        sum = renderProcessor (seconds);
    else if (grooves::findGroove (name, groove))
        sum = renderEngine (groove, seconds, baseline, partBuses);
    else
    {
        std::fprintf (stderr, "usage: pelmora_engine_render default|busy|pad|processor [seconds] [baseline|buses]\n");
        return 2;
    }

    std::printf ("%s, %d s: checksum %.9g\n", name.c_str(), seconds, sum);
    return 0;
}
