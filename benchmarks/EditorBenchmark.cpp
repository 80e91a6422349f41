// What an open editor costs the message thread. The real editor, with a real
// processor, is put on the (virtual) desktop the way a host shows it; its own
// 30 Hz timer and the repaints it causes run through the message loop and the
// window's software renderer for a few seconds, while a fake audio thread calls
// the processor in real time. The figure is the message thread's CPU time per
// second of wall time, in percent of one core, for two states: the preview
// playing, and the transport stopped (the stage still drifts).
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/benchmarks/pelmora_editor_benchmark [--seconds 5] [--runs 5] [--polling]
//
// The message loop waits for events as a host's does; --polling runs JUCE's
// runDispatchLoopUntil instead, which polls every millisecond when idle (the
// figures before this option existed were taken that way).
//
// With --frames N [--stopped] it runs N frames without the clock instead: the
// timer's work on a fixed frame clock, and after every frame the repaints it
// asked for, painted as a native window does but into an image (ImagePeer), so
// that callgrind counts the same work every time:
//
//   valgrind --tool=callgrind --toggle-collect='*measuredFrame*' build/benchmarks/pelmora_editor_benchmark --frames 60
//
// --scale S opens the editor at a host's content scale of S, as a VST3 host on a
// high-density screen does (the window is S times the editor's size; give the
// virtual display room for it: -screen 0 2560x1600x24 at 2).
#include "editor/Editor.h"
#include "processor/Processor.h"
#include "support/FakeGroove.h"
#include "support/ImagePeer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include <dlfcn.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The host's content scale the editor is opened at (--scale).
float hostScale = 1.0f;

// Xlib's default error handler ends the process on the first harmless error (a
// window-manager hint a bare virtual display does not know); a host installs its own.
void ignoreXErrors()
{
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
    {
        using Handler = int (*) (void*, void*);
        if (auto* setHandler = reinterpret_cast<Handler (*) (Handler)> (dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
    }
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// Calls processBlock at the pace of a real audio device.
class FakeAudioThread
{
public:
    explicit FakeAudioThread (pelmora::Processor& p) : processor (p)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        thread = std::thread ([this] { run(); });
    }

    ~FakeAudioThread()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double> (blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();
        while (running)
        {
            processor.processBlock (buffer, midi);
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    pelmora::Processor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

struct OpenEditor
{
    pelmora::Processor processor;
    std::unique_ptr<pelmora::Editor> editor;

    OpenEditor()
    {
        editor = std::make_unique<pelmora::Editor> (processor, juce::File()); // at 100 %, whatever the user last chose
        editor->setScaleFactor (hostScale);
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    ~OpenEditor()
    {
        editor->removeFromDesktop();
        editor.reset();
    }
};

} // namespace

// JUCE's platform message loop step (juce_linux_Messaging.cpp): dispatches the next
// event, waiting for one when asked to. Not in JUCE's headers.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
bool pollingLoop = false;

// Runs the message loop for the given time. A host's loop sleeps until the next
// event; MessageManager::runDispatchLoopUntil instead polls every millisecond
// while idle, which alone costs a few percent of a core (--polling runs that one).
void runMessageLoop (double seconds)
{
    if (pollingLoop)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) std::lround (seconds * 1000.0));
        return;
    }

    // the editor's 30 Hz timer wakes the loop at least every 33 ms
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    while (std::chrono::steady_clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    const auto n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Percent of one core the message thread spends per second of wall time.
double measure (double seconds)
{
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    runMessageLoop (seconds);
    const double cpu = threadCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
    return 100.0 * cpu / wall;
}

int realTime (double seconds, int runs)
{
    OpenEditor open;
    FakeAudioThread audio (open.processor);
    runMessageLoop (1.0); // the window maps and paints itself once

    std::printf ("message thread CPU per wall second, %d runs of %.1f s each, window %s at scale %.2f\n", runs, seconds,
                 open.editor->getScreenBounds().toString().toRawUTF8(), (double) hostScale);
    for (const bool playing : { true, false })
    {
        if (open.processor.playState.previewOn.load() != playing)
            open.editor->togglePreview();
        runMessageLoop (playing ? 3.0 : 4.0); // energy up to full, or the room settled after the stop

        std::vector<double> percent;
        for (int run = 0; run < runs; ++run)
            percent.push_back (measure (seconds));

        std::printf ("%-8s median %6.2f %%   min %6.2f %%   max %6.2f %%\n", playing ? "playing" : "stopped",
                     median (percent), *std::min_element (percent.begin(), percent.end()),
                     *std::max_element (percent.begin(), percent.end()));
    }
    return 0;
}

// Publishes what a running groove would (the preview, playing or stopped), and a level for the meter.
void publish (pelmora::test::FakeGroove& groove, pelmora::PlayState& state, double nowMs, bool playing)
{
    state.previewOn = playing;
    if (! playing)
    {
        groove.stop();
        return;
    }
    groove.play (nowMs);
    state.peakLevel = 0.3f + 0.2f * (float) std::abs (std::sin (nowMs * 0.01));
}

using EditorOnImage = pelmora::OnImagePeer<pelmora::Editor>;

// One frame: what the editor's timer does, then the repaint it caused, which it returns.
juce::RectangleList<int> runFrame (EditorOnImage& editor, double nowMs)
{
    editor.stage.tick (nowMs);
    editor.updateTransportLabel();
    editor.meter.setLevel (editor.processor.playState.peakLevel.exchange (0.0f));
    return editor.imagePeer().paintPending();
}

// A frame that is measured (the name callgrind's --toggle-collect looks for, so never inlined).
#if defined(__GNUC__)
 #define PELMORA_NOINLINE __attribute__ ((noinline))
#else
 #define PELMORA_NOINLINE
#endif
PELMORA_NOINLINE juce::RectangleList<int> measuredFrame (EditorOnImage& editor, double nowMs)
{
    return runFrame (editor, nowMs);
}

int fixedFrames (int frames, bool playing)
{
    pelmora::Processor processor;
    EditorOnImage editor (processor, juce::File());
    editor.setScaleFactor (hostScale);
    editor.stopTimer();
    editor.imagePeer().paintPending();
    pelmora::test::FakeGroove groove (processor.playState, 124.0);

    constexpr double frameMs = 1000.0 / 30.0;
    double area = 0.0, rectangles = 0.0;
    for (int frame = 0; frame < 300 + frames; ++frame)
    {
        const double now = frame * frameMs;
        publish (groove, processor.playState, now, playing);
        if (frame < 300)
        {
            runFrame (editor, now);
            continue;
        }

        const auto repainted = measuredFrame (editor, now);
        rectangles += repainted.getNumRectangles();
        for (const auto& r : repainted)
            area += (double) r.getWidth() * r.getHeight();
    }
    std::printf ("%d frames %s at scale %.2f (after 300 to settle): each repainted %.0f pixels in %.1f rectangles on average\n",
                 frames, playing ? "playing" : "stopped", (double) hostScale, area / frames, rectangles / frames);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ignoreXErrors();

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    const auto valueAfter = [&] (const char* name, double fallback) {
        const int i = args.indexOf (name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1].getDoubleValue() : fallback;
    };

    pollingLoop = args.contains ("--polling");
    hostScale = juce::jlimit (0.25f, 4.0f, (float) valueAfter ("--scale", 1.0));
    if (args.contains ("--frames"))
        return fixedFrames ((int) valueAfter ("--frames", 120), ! args.contains ("--stopped"));
    return realTime (valueAfter ("--seconds", 5.0), (int) valueAfter ("--runs", 5));
}
