// How many seconds of audio the engine renders per second of CPU time on one
// thread ("realtime" counter), for a light, a busy and a pad-heavy groove, and
// for the processor's block callback at a small host block size.
#include "engine/GrooveEngine.h"
#include "Grooves.h"
#include "processor/Processor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <vector>

namespace
{
using pelmora::GrooveEngine;
using pelmora::GrooveMix;
using pelmora::GrooveSettings;
using pelmora::grooves::bpm;
using pelmora::grooves::sampleRate;

constexpr int engineBlock = pelmora::grooves::blockSize;
constexpr int processorBlock = 64;

pelmora::grooves::Groove measured (const char* name)
{
    pelmora::grooves::Groove groove;
    pelmora::grooves::findGroove (name, groove);
    return groove;
}

void setRealTimeCounter (benchmark::State& state, double samplesPerIteration)
{
    // Seconds of audio per second of CPU time (the benchmark runs on one thread).
    state.counters["realtime"] = benchmark::Counter (samplesPerIteration / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

// One iteration renders one second of the groove in host-sized blocks; the loop
// keeps running across iterations, so every part of it is measured in turn.
// With partBuses, every part and the space return go to buses of their own.
void renderEngine (benchmark::State& state, const GrooveSettings& settings, const GrooveMix& mix,
                   pelmora::VectorPath path = pelmora::fastestVectorPath(), bool partBuses = false)
{
    GrooveEngine engine;
    engine.setMix (mix);
    engine.prepare (sampleRate, engineBlock);
    engine.setVectorPath (path);
    engine.setSettings (settings);

    std::vector<float> left (engineBlock), right (engineBlock);
    std::vector<float> busSamples ((size_t) (2 * pelmora::numPartBuses * engineBlock));
    pelmora::PartOutputs parts;
    for (int bus = 0; partBuses && bus < pelmora::numPartBuses; ++bus)
        parts.setBus (bus, busSamples.data() + 2 * bus * engineBlock, busSamples.data() + (2 * bus + 1) * engineBlock);
    const int blocksPerIteration = (int) sampleRate / engineBlock;
    double position = 0.0;

    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            engine.render (left.data(), right.data(), engineBlock, position, bpm, true, parts);
            position += engineBlock * bpm / 60.0 / sampleRate;
        }
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }
    setRealTimeCounter (state, (double) blocksPerIteration * engineBlock);
}

void renderGroove (benchmark::State& state, const char* name)
{
    const auto groove = measured (name);
    renderEngine (state, groove.settings, groove.mix);
}

// The default groove on the baseline instruction set (SSE2) where the engine would use AVX2.
void BM_DefaultGrooveBaselinePath (benchmark::State& state)
{
    const auto groove = measured ("default");
    renderEngine (state, groove.settings, groove.mix, pelmora::VectorPath::baseline);
}

void BM_DefaultGroove (benchmark::State& state) { renderGroove (state, "default"); }
void BM_BusyGroove (benchmark::State& state) { renderGroove (state, "busy"); }
void BM_PadGroove (benchmark::State& state) { renderGroove (state, "pad"); }

// The same grooves with all five part buses active.
void renderGroovePartBuses (benchmark::State& state, const char* name)
{
    const auto groove = measured (name);
    renderEngine (state, groove.settings, groove.mix, pelmora::fastestVectorPath(), true);
}
void BM_DefaultGroovePartBuses (benchmark::State& state) { renderGroovePartBuses (state, "default"); }
void BM_BusyGroovePartBuses (benchmark::State& state) { renderGroovePartBuses (state, "busy"); }
void BM_PadGroovePartBuses (benchmark::State& state) { renderGroovePartBuses (state, "pad"); }

// The fixed cost of the mix bus and the space effect, with every part off.
void BM_MixAndSpaceOnly (benchmark::State& state)
{
    GrooveSettings silent;
    silent.partOn = { false, false, false, false };
    renderEngine (state, silent, GrooveMix {});
}

// The processor's block callback with the preview running the default groove.
void BM_ProcessorBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    pelmora::Processor processor;
    processor.setPlayConfigDetails (0, 2, sampleRate, processorBlock);
    processor.prepareToPlay (sampleRate, processorBlock);
    processor.playState.previewOn.store (true);

    juce::AudioBuffer<float> buffer (2, processorBlock);
    juce::MidiBuffer midi;
    const int blocksPerIteration = (int) sampleRate / processorBlock;

    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
            processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    setRealTimeCounter (state, (double) blocksPerIteration * processorBlock);
    processor.releaseResources();
}

// One voice of each part and sound, restarted every half second: real-time
// factor of a single sounding voice.
template <typename Voice, typename Start>
void renderVoice (benchmark::State& state, Start start)
{
    Voice voice;
    voice.sampleRate = sampleRate;
    std::vector<float> left (engineBlock), right (engineBlock);
    int rendered = 0;
    for (auto _ : state)
    {
        if (rendered % 24000 == 0 || ! voice.active)
            start (voice);
        voice.render (left.data(), right.data(), engineBlock);
        rendered += engineBlock;
        benchmark::DoNotOptimize (left.data());
    }
    setRealTimeCounter (state, engineBlock);
}

void BM_KickVoice (benchmark::State& state)
{
    renderVoice<pelmora::KickVoice> (state, [&] (auto& v) { v.start (1.0f, (int) state.range (0), 1234u); });
}
void BM_ClapVoice (benchmark::State& state)
{
    renderVoice<pelmora::ClapVoice> (state, [&] (auto& v) { v.start (1.0f, (int) state.range (0), 3, 1234u); });
}
void BM_HatVoice (benchmark::State& state)
{
    renderVoice<pelmora::HatVoice> (state, [&] (auto& v) { v.start (1.0f, 46, (int) state.range (0), 1234u); });
}
void BM_StabVoice (benchmark::State& state)
{
    renderVoice<pelmora::StabVoice> (state, [&] (auto& v) { v.start (1.0f, 60, 1.0, (int) state.range (0), 24000.0); });
}

BENCHMARK (BM_KickVoice)->DenseRange (0, 7);
BENCHMARK (BM_ClapVoice)->DenseRange (0, 3);
BENCHMARK (BM_HatVoice)->DenseRange (0, 3);
BENCHMARK (BM_StabVoice)->DenseRange (0, 7);

BENCHMARK (BM_DefaultGroove)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_DefaultGrooveBaselinePath)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_BusyGroove)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_PadGroove)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_DefaultGroovePartBuses)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_BusyGroovePartBuses)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_PadGroovePartBuses)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_ProcessorBlock)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_MixAndSpaceOnly)->Unit (benchmark::kMillisecond)->MinTime (2.0);
} // namespace

BENCHMARK_MAIN();
