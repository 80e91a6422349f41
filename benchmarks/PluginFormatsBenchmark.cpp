// The cost of one host block in each plug-in format, the built bundles loaded as
// hosts load them, playing the default groove at 124 BPM: the processor's block
// callback alone; the VST3 through JUCE's VST3 wrapper (and its hosting); the LV2's
// run() as Ardour calls it (one transport event, then none), with an event at the
// start of every block (JUCE's LV2 host), and with four events a block (each splits
// it). Run by hand: build/benchmarks/pelmora_formats_benchmark
//   --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "processor/Processor.h"
#include "hosting/HostedPlugin.h"
#include "hosting/Lv2Host.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double bpm = 124.0;
constexpr double beatsPerSample = bpm / 60.0 / sampleRate;

void perBlock (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed ((std::int64_t) state.iterations());
    state.counters["samples"] = blockSize;
}

void BM_Processor (benchmark::State& state)
{
    const int n = (int) state.range (0);
    pelmora::Processor processor;
    pelmora::hosting::ControlledPlayHead head;
    processor.setPlayHead (&head);
    processor.prepareToPlay (sampleRate, n);
    juce::AudioBuffer<float> buffer (2, n);
    juce::MidiBuffer midi;
    double beats = 0.0;
    for (auto _ : state)
    {
        head.set (true, bpm, beats);
        processor.processBlock (buffer, midi);
        beats += n * beatsPerSample;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    perBlock (state, n);
}

void BM_Vst3 (benchmark::State& state)
{
    const int n = (int) state.range (0);
    juce::String error;
    auto plugin = pelmora::hosting::loadVst3 (PELMORA_VST3_BUNDLE, sampleRate, n, error);
    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    pelmora::hosting::ControlledPlayHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (sampleRate, n);
    juce::AudioBuffer<float> buffer (2, n);
    juce::MidiBuffer midi;
    double beats = 0.0;
    for (auto _ : state)
    {
        head.set (true, bpm, beats);
        plugin->processBlock (buffer, midi);
        beats += n * beatsPerSample;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    perBlock (state, n);
}

enum class Lv2Events
{
    once,
    everyBlock,
    fourPerBlock
};

void lv2 (benchmark::State& state, Lv2Events events)
{
    const int n = (int) state.range (0);
    juce::String error;
    auto host = pelmora::hosting::Lv2Host::load (PELMORA_LV2_BUNDLE, { sampleRate, n, true }, error);
    if (host == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    auto at = [] (int offset, double beats) {
        pelmora::hosting::TransportEvent e;
        e.offset = offset;
        e.speed = 1.0;
        e.beat = beats;
        e.bpm = bpm;
        return e;
    };
    host->send (at (0, 0.0));
    double beats = 0.0;
    for (auto _ : state)
    {
        if (events == Lv2Events::everyBlock)
            host->send (at (0, beats));
        else if (events == Lv2Events::fourPerBlock)
            for (int i = 0; i < 4; ++i)
                host->send (at (i * n / 4, beats + i * (n / 4) * beatsPerSample));
        host->run (n);
        beats += n * beatsPerSample;
        benchmark::DoNotOptimize (host->output (0));
    }
    perBlock (state, n);
}

void BM_Lv2EventOnce (benchmark::State& state) { lv2 (state, Lv2Events::once); }
void BM_Lv2EventEveryBlock (benchmark::State& state) { lv2 (state, Lv2Events::everyBlock); }
void BM_Lv2FourEventsPerBlock (benchmark::State& state) { lv2 (state, Lv2Events::fourPerBlock); }
} // namespace

BENCHMARK (BM_Processor)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (BM_Vst3)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (BM_Lv2EventOnce)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (BM_Lv2EventEveryBlock)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (BM_Lv2FourEventsPerBlock)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond)->MinTime (1.0);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
