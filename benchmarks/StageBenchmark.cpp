// The stage is ticked 30 times a second on the message thread and drawn in the
// framework's software renderer. This measures one frame at the editor's size
// in a playing, high-energy state (and one with the transport stopped): the
// tick, then the paint of the whole view, which redraws whatever the tick
// changed into the view's own picture and copies that picture out.
//
// --scale=S paints the view into a window S times its size, as a screen of that
// density (or a host's content scale) shows it: pelmora_stage_benchmark --scale=2
#include "core/ParameterValues.h"
#include "stage/StageView.h"
#include "support/FakeGroove.h"
#include "vocabulary/ParameterIds.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace
{
constexpr int stageWidth = 1076;
constexpr int stageHeight = 338;
constexpr double frameMs = 1000.0 / 30.0;
constexpr double bpm = 124.0;

// Physical pixels per pixel of the view (--scale).
float scale = 1.0f;

// The window's pixels the view is painted into, at the scale.
juce::Image windowPixels()
{
    return juce::Image (juce::Image::RGB, juce::roundToInt ((float) stageWidth * scale),
                        juce::roundToInt ((float) stageHeight * scale), true);
}

void paintInto (pelmora::StageView& view, juce::Image& window)
{
    juce::Graphics g (window);
    g.addTransform (juce::AffineTransform::scale (scale));
    view.paintEntireComponent (g, true);
    benchmark::DoNotOptimize (window.getPixelAt (window.getWidth() / 2, window.getHeight() / 2));
}

// The play state and the stage's parameters at their defaults, as the plug-in starts.
struct Followed
{
    pelmora::PlayState playState;
    std::array<std::atomic<float>, pelmora::numParts> partOn;
    std::atomic<float> lights, chords, bars;

    Followed()
    {
        const auto values = pelmora::defaultValues();
        const auto valueOf = [&values] (const char* id) { return values[(size_t) pelmora::ids::indexOf (id)]; };
        for (size_t i = 0; i < partOn.size(); ++i)
            partOn[i] = valueOf (pelmora::ids::partOn[i]);
        lights = valueOf (pelmora::ids::lights);
        chords = valueOf (pelmora::ids::chords);
        bars = valueOf (pelmora::ids::bars);
    }

    pelmora::StageSource source() const
    {
        return { playState, { &partOn[0], &partOn[1], &partOn[2], &partOn[3] }, &lights, &chords, &bars };
    }
};

void stageFrame (benchmark::State& state)
{
    Followed followed;
    pelmora::StageView view (followed.source());
    view.setSize (stageWidth, stageHeight);
    pelmora::test::FakeGroove groove (followed.playState, bpm);
    double now = 0.0;
    const auto nextFrame = [&] {
        groove.play (now += frameMs);
        return now;
    };

    // Ten seconds of play bring the energy up to full.
    for (int frame = 0; frame < 300; ++frame)
        view.tick (nextFrame());

    auto window = windowPixels();
    for (auto _ : state)
    {
        view.tick (nextFrame());
        paintInto (view, window);
    }
    state.counters["energy"] = view.animationState().energy;
}

// The same frame with the transport stopped: the room drifts on its own.
void stageFrameStopped (benchmark::State& state)
{
    Followed followed;
    pelmora::StageView view (followed.source());
    view.setSize (stageWidth, stageHeight);

    double now = 0.0;
    for (int frame = 0; frame < 300; ++frame)
        view.tick (now += frameMs);

    auto window = windowPixels();
    for (auto _ : state)
    {
        view.tick (now += frameMs);
        paintInto (view, window);
    }
}

void stageResize (benchmark::State& state)
{
    Followed followed;
    pelmora::StageView view (followed.source());
    int width = stageWidth;
    for (auto _ : state)
    {
        width = width == stageWidth ? stageWidth - 1 : stageWidth; // a real change every time
        view.setSize (width, stageHeight);
    }
}
} // namespace

BENCHMARK (stageFrame)->Unit (benchmark::kMillisecond)->MinTime (2.0)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (stageFrameStopped)->Unit (benchmark::kMillisecond)->MinTime (2.0)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (stageResize)->Unit (benchmark::kMillisecond);

// Thirty frames of each, for instruction counts that do not depend on timing:
//   valgrind --tool=callgrind --toggle-collect='pelmora::StageView::tick*' --toggle-collect='juce::Component::paintEntireComponent*'
//       build/benchmarks/pelmora_stage_benchmark --benchmark_filter=Counted
BENCHMARK (stageFrame)->Name ("stageFrameCounted")->Unit (benchmark::kMillisecond)->Iterations (30);
BENCHMARK (stageFrameStopped)->Name ("stageFrameStoppedCounted")->Unit (benchmark::kMillisecond)->Iterations (30);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // --scale=S is ours; the rest are Google Benchmark's
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        if (argument.startsWith ("--scale="))
            scale = juce::jlimit (0.25f, 4.0f, argument.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
        else
            arguments.push_back (argv[i]);
    }
    argc = (int) arguments.size();
    argv = arguments.data();

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::AddCustomContext ("scale", juce::String (scale).toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
