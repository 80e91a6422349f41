// Two threads on one processor, as in a host: the audio thread calls the block
// callback while the message thread does what the editor, the stage and the host do.
#include "hosting/HostedPlugin.h"
#include "processor/Processor.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace pelmora
{
namespace
{
// Runs the block callback on its own thread with a transport that plays, stops now
// and then, and reports odd tempos, until told to stop.
class AudioThread
{
public:
    explicit AudioThread (Processor& p) : processor (p)
    {
        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, 256);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        keepGoing.store (false);
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 };
    std::atomic<int> badSamples { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        double position = 0.0;

        while (keepGoing.load())
        {
            const int b = blocks.load();
            const bool playing = (b / 50) % 3 != 2;
            head.set (playing, b % 97 == 0 ? 400.0 : 124.0, position);
            position += 256.0 * 124.0 / 60.0 / 48000.0;

            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)) || std::abs (buffer.getSample (c, i)) > 1.0f)
                        badSamples.fetch_add (1);
            blocks.fetch_add (1);
        }
    }

    Processor& processor;
    hosting::ControlledPlayHead head;
    std::atomic<bool> keepGoing { true };
    std::thread thread;
};

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

constexpr int blocksToRun = 1500;
} // namespace

TEST (AudioAndMessageThreads, TheEditorReadsThePlayStateWhileTheAudioThreadWritesIt)
{
    Processor processor;
    AudioThread audio (processor);
    auto& state = processor.playState;

    std::array<int, 4> lastCounts {};
    float peaks = 0.0f;
    while (audio.blocks.load() < blocksToRun)
    {
        // What the stage and the meter do on every tick of the editor's timer.
        for (size_t p = 0; p < 4; ++p)
        {
            const int now = state.triggerCounts[p].load();
            EXPECT_GE (now - lastCounts[p], 0) << "part " << p;
            lastCounts[p] = now;
        }
        EXPECT_TRUE (std::isfinite (state.positionBeats.load()));
        EXPECT_GT (state.bpm.load(), 0.0);
        const auto chord = state.currentChord.load();
        EXPECT_TRUE (chord >= 0 && chord <= 3) << chord;
        state.hostPlaying.load();
        state.playing.load();
        state.hostBpm.load();
        peaks = std::max (peaks, state.peakLevel.exchange (0.0f));

        // The PLAY button.
        state.previewOn.store (! state.previewOn.load());
        pump (1);
    }

    audio.stop();
    EXPECT_EQ (audio.badSamples.load(), 0);
    EXPECT_GT (peaks, 0.01f);
    EXPECT_GT (lastCounts[0], 0) << "no kick was triggered";
}

TEST (AudioAndMessageThreads, ParametersChangeAndStateIsSavedAndRestoredWhileTheAudioThreadPlays)
{
    Processor processor, other;
    juce::MemoryBlock otherState;
    other.parameters.getParameter (ids::key)->setValueNotifyingHost (0.3f);
    other.getStateInformation (otherState);

    AudioThread audio (processor);
    juce::Random random (11);
    int round = 0;

    while (audio.blocks.load() < blocksToRun)
    {
        // A knob turned in the editor, with its gesture.
        auto* p = processor.parameters.getParameter (ids::all[random.nextInt (ids::numParameters)]);
        p->beginChangeGesture();
        p->setValueNotifyingHost (random.nextFloat());
        p->endChangeGesture();

        // RANDOM, the host saving the project, and the host loading another one.
        switch (round++ % 4)
        {
            case 0: processor.randomise (random); break;
            case 1:
            {
                juce::MemoryBlock block;
                processor.getStateInformation (block);
                break;
            }
            case 2: processor.setStateInformation (otherState.getData(), (int) otherState.getSize()); break;
            default:
                processor.currentSettings();
                processor.currentMix();
                break;
        }
        pump (1);
    }

    audio.stop();
    EXPECT_EQ (audio.badSamples.load(), 0);

    // With the audio thread gone, the state round trips exactly.
    juce::MemoryBlock saved, again;
    processor.getStateInformation (saved);
    other.setStateInformation (saved.getData(), (int) saved.getSize());
    other.getStateInformation (again);
    EXPECT_EQ (saved, again);
}
} // namespace pelmora
