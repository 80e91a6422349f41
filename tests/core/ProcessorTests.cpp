#include "hosting/HostedPlugin.h"
#include "ParameterAccess.h"
#include "processor/Processor.h"
#include "support/AllocationCounter.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelmora
{
namespace
{
using hosting::ControlledPlayHead;

using test::setPlain;

struct ProcessorFixture : ::testing::Test
{
    Processor processor;
    ControlledPlayHead head;
    juce::AudioBuffer<float> buffer { 2, 480 };
    juce::MidiBuffer midi;

    void SetUp() override
    {
        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, 480);
    }

    void process (int numSamples = 480)
    {
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        processor.processBlock (buffer, midi);
    }

    PlayState& state() { return processor.playState; }
};
} // namespace

TEST_F (ProcessorFixture, FollowsAPlayingHostRegardlessOfThePreview)
{
    for (bool preview : { false, true })
    {
        state().previewOn = preview;
        for (double ppq : { 3.0, 3.25, 100.5 })
        {
            head.set (true, 128.0, ppq);
            process();
            EXPECT_TRUE (state().hostPlaying.load());
            EXPECT_TRUE (state().playing.load());
            EXPECT_DOUBLE_EQ (state().hostBpm.load(), 128.0);
            EXPECT_DOUBLE_EQ (state().bpm.load(), 128.0);
            EXPECT_DOUBLE_EQ (state().positionBeats.load(), ppq);
        }
    }
}

TEST_F (ProcessorFixture, StoppedHostWithATempoSetsThePreviewTempo)
{
    setPlain (processor, ids::bpm, 100.0f);
    head.set (false, 128.0, 7.0);
    state().previewOn = true;

    double expected = 0.0;
    for (int block = 0; block < 4; ++block)
    {
        process();
        EXPECT_FALSE (state().hostPlaying.load());
        EXPECT_TRUE (state().playing.load());
        EXPECT_DOUBLE_EQ (state().bpm.load(), 128.0);
        EXPECT_NEAR (state().positionBeats.load(), expected, 1e-12);
        expected += 480.0 * 128.0 / 60.0 / 48000.0;
    }
}

TEST_F (ProcessorFixture, PreviewWithoutHostTempoUsesTheTempoParameter)
{
    head.set (false, {}, 0.0);
    state().previewOn = true;
    for (int block = 0; block < 5; ++block)
    {
        process();
        EXPECT_DOUBLE_EQ (state().hostBpm.load(), 0.0);
        EXPECT_DOUBLE_EQ (state().bpm.load(), 124.0);
        EXPECT_NEAR (state().positionBeats.load(), block * 31.0 / 1500.0, 1e-12);
    }
}

TEST_F (ProcessorFixture, TempoOutsideTheUsableRangeCountsAsNone)
{
    for (double tempo : { 400.0, 20.0, 0.0, 19.0, 1000.0, -5.0, std::nan ("") })
    {
        head.set (true, tempo, 0.0);
        process();
        EXPECT_DOUBLE_EQ (state().hostBpm.load(), 0.0) << tempo;
        EXPECT_DOUBLE_EQ (state().bpm.load(), 124.0) << tempo;
    }
    head.set (true, 20.5, 0.0);
    process();
    EXPECT_DOUBLE_EQ (state().hostBpm.load(), 20.5);
    head.set (true, 399.5, 0.0);
    process();
    EXPECT_DOUBLE_EQ (state().hostBpm.load(), 399.5);
}

TEST_F (ProcessorFixture, PlayingWithoutAMusicalPositionCountsAsStopped)
{
    head.set (true, 128.0, {});
    process();
    EXPECT_FALSE (state().hostPlaying.load());
    EXPECT_FALSE (state().playing.load());

    state().previewOn = true;
    process();
    EXPECT_TRUE (state().playing.load());
    EXPECT_DOUBLE_EQ (state().positionBeats.load(), 0.0);

    head.hasPosition = false;
    process();
    EXPECT_TRUE (state().playing.load());
    EXPECT_DOUBLE_EQ (state().bpm.load(), 124.0);

    processor.setPlayHead (nullptr);
    process();
    EXPECT_TRUE (state().playing.load());
}

TEST_F (ProcessorFixture, PreviewRestartsFromTheStartAfterTheHostStops)
{
    head.set (false, {}, 0.0);
    state().previewOn = true;
    process();
    process();
    EXPECT_GT (state().positionBeats.load(), 0.0);

    head.set (true, 124.0, 32.0);
    process();
    EXPECT_DOUBLE_EQ (state().positionBeats.load(), 32.0);

    head.set (false, 124.0, 40.0);
    process();
    EXPECT_DOUBLE_EQ (state().positionBeats.load(), 0.0);
    EXPECT_TRUE (state().playing.load());
    EXPECT_TRUE (state().previewOn.load()) << "the processor never touches the preview switch";

    state().previewOn = false;
    process();
    EXPECT_FALSE (state().playing.load());
    EXPECT_DOUBLE_EQ (state().positionBeats.load(), 40.0);
    state().previewOn = true;
    process();
    EXPECT_DOUBLE_EQ (state().positionBeats.load(), 0.0);
}

TEST_F (ProcessorFixture, PrepareRestartsARunningPreview)
{
    head.set (false, {}, 0.0);
    state().previewOn = true;
    process();
    process();
    processor.prepareToPlay (44100.0, 256);
    process (256);
    EXPECT_DOUBLE_EQ (state().positionBeats.load(), 0.0);
}

TEST_F (ProcessorFixture, AnEmptyBlockChangesNothing)
{
    head.set (true, 150.0, 8.0);
    process (0);
    EXPECT_DOUBLE_EQ (state().hostBpm.load(), 0.0);
    EXPECT_FALSE (state().playing.load());
    EXPECT_DOUBLE_EQ (state().bpm.load(), 124.0);
}

TEST_F (ProcessorFixture, TriggerCountsAccumulateAndPeakIsRaised)
{
    head.set (true, 120.0, 0.0);
    for (int block = 0; block < 800; ++block) // 16 beats at 120 BPM
    {
        head.info.setPpqPosition (block * 480 * 2.0 / 48000.0);
        process();
    }
    EXPECT_EQ (state().triggerCounts[0].load(), 16);
    EXPECT_EQ (state().triggerCounts[1].load(), 8);
    EXPECT_EQ (state().triggerCounts[2].load(), 16);
    EXPECT_EQ (state().triggerCounts[3].load(), 72);
    EXPECT_EQ (state().currentChord.load(), 3);
    EXPECT_GE (state().peakLevel.load(), 0.0f);
}

TEST_F (ProcessorFixture, IncomingMidiIsDiscardedAndNothingIsSent)
{
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 10), 10);
    head.set (false, {}, 0.0);
    process();
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (buffer.getMagnitude (0, 480), 0.0f) << "a stopped plug-in with nothing ringing is silent";
}

TEST_F (ProcessorFixture, OutputIsFiniteAndWithinFullScaleForOddHosts)
{
    state().previewOn = true;
    const double positions[] = { 0.0, -4.0, 1e9, 3.5, -0.001 };
    int block = 0;
    for (int size : { 1, 7, 64, 511, 512, 1024, 4096 })
    {
        head.set ((block % 2) == 0, 90.0 + block * 37.0, positions[block % 5]);
        process (size);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < size; ++i)
            {
                const float v = buffer.getSample (c, i);
                ASSERT_TRUE (std::isfinite (v));
                ASSERT_LE (std::abs (v), 1.0f);
            }
        ++block;
    }
}

TEST (ProcessorBuses, StereoAndMonoOutputsAreSupportedOthersAreNot)
{
    Processor p;
    auto layout = p.getBusesLayout();
    EXPECT_TRUE (p.isBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE (p.isBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE (p.isBusesLayoutSupported (layout));
    layout.outputBuses.clear();
    EXPECT_FALSE (p.isBusesLayoutSupported (layout));

    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

// After "Output" the part buses, inactive until a host enables them, each stereo
// or disabled; no input bus, whatever a host asks for.
TEST (ProcessorBuses, ThePartBusesFollowTheOutputInactiveAndStereoOrDisabled)
{
    Processor p;
    ASSERT_EQ (p.getBusCount (false), 6);
    const char* names[] = { "Output", "Kick", "Clap", "Hats", "Stabs", "Space" };
    for (int bus = 0; bus < 6; ++bus)
    {
        EXPECT_EQ (p.getBus (false, bus)->getName(), names[bus]);
        EXPECT_EQ (p.getBus (false, bus)->getDefaultLayout(), juce::AudioChannelSet::stereo());
        EXPECT_EQ (p.getBus (false, bus)->isEnabledByDefault(), bus == 0);
    }
    EXPECT_EQ (p.getBusCount (true), 0);

    struct Case
    {
        const char* name;
        juce::AudioChannelSet main, part;
        int partBus;
        bool withInput, supported;
    };
    const auto stereo = juce::AudioChannelSet::stereo(), mono = juce::AudioChannelSet::mono();
    const auto off = juce::AudioChannelSet::disabled();
    const Case cases[] = {
        { "none active", stereo, off, -1, false, true },
        { "all five", stereo, stereo, -1, false, true },
        { "main mono with all five", mono, stereo, -1, false, true },
        { "Kick alone", stereo, stereo, 1, false, true },
        { "Space alone", stereo, stereo, 5, false, true },
        { "a part bus with three channels", stereo, juce::AudioChannelSet::createLCR(), 2, false, false },
        { "a mono part bus", stereo, mono, 4, false, false },
        { "an input bus", stereo, off, -1, true, false },
    };
    for (const auto& c : cases)
    {
        auto layout = p.getBusesLayout();
        layout.outputBuses.getReference (0) = c.main;
        for (int bus = 1; bus < 6; ++bus)
            layout.outputBuses.getReference (bus) = c.partBus < 0 || c.partBus == bus ? c.part : off;
        if (c.withInput)
            layout.inputBuses.add (stereo);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.supported) << c.name;
    }
}

TEST (ProcessorBuses, MonoOutputIsTheMeanOfLeftAndRight)
{
    Processor stereo, mono;
    auto monoLayout = mono.getBusesLayout();
    monoLayout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (mono.setBusesLayout (monoLayout));

    ControlledPlayHead head;
    head.set (true, 124.0, 0.0);
    for (auto* p : { &stereo, &mono })
    {
        p->setPlayHead (&head);
        p->prepareToPlay (48000.0, 512);
    }

    juce::AudioBuffer<float> s (2, 512), m (1, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 40; ++block)
    {
        head.info.setPpqPosition (block * 512 * 124.0 / 60.0 / 48000.0);
        stereo.processBlock (s, midi);
        mono.processBlock (m, midi);
        for (int i = 0; i < 512; ++i)
            ASSERT_FLOAT_EQ (m.getSample (0, i), (s.getSample (0, i) + s.getSample (1, i)) * 0.5f);
    }
    EXPECT_FLOAT_EQ (mono.playState.peakLevel.load(), stereo.playState.peakLevel.load())
        << "the meter measures the stereo render";
}

// With every part on a bus of its own the main output carries almost nothing,
// yet the meter and the stage still see the whole groove.
TEST (ProcessorBuses, TheMeterAndTheStageFollowTheWholeGrooveWhateverBusesAreActive)
{
    Processor whole, split;
    ASSERT_TRUE (split.enableAllBuses());
    ASSERT_EQ (split.getTotalNumOutputChannels(), 12);

    ControlledPlayHead head;
    for (auto* p : { &whole, &split })
    {
        p->setPlayHead (&head);
        p->prepareToPlay (48000.0, 512);
    }
    juce::AudioBuffer<float> w (2, 512), s (12, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 200; ++block)
    {
        head.set (true, 124.0, block * 512 * 124.0 / 60.0 / 48000.0);
        whole.processBlock (w, midi);
        split.processBlock (s, midi);
        if (block % 10 == 9)
        {
            const float wholePeak = whole.playState.peakLevel.exchange (0.0f);
            EXPECT_NEAR (split.playState.peakLevel.exchange (0.0f), wholePeak, 1.0e-6f) << "block " << block;
            EXPECT_GT (wholePeak, 0.05f);
        }
    }
    EXPECT_LT (s.getMagnitude (0, 0, 512) + s.getMagnitude (1, 0, 512), 1.0e-6f) << "nothing is left on Output";
    for (int part = 0; part < 4; ++part)
        EXPECT_EQ (split.playState.triggerCounts[(size_t) part].load(), whole.playState.triggerCounts[(size_t) part].load());
}

TEST (ProcessorIdentity, MakesTheWindowItsFactoryMakes)
{
    struct Window : juce::AudioProcessorEditor
    {
        explicit Window (juce::AudioProcessor& owner) : juce::AudioProcessorEditor (owner) {}
    };
    Processor* madeFor = nullptr;
    Processor p ([&] (Processor& owner) -> juce::AudioProcessorEditor* { madeFor = &owner; return new Window (owner); });

    EXPECT_TRUE (p.hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> window (p.createEditorIfNeeded());
    EXPECT_NE (dynamic_cast<Window*> (window.get()), nullptr);
    EXPECT_EQ (madeFor, &p);
}

TEST (ProcessorIdentity, AnswersAHostAsks)
{
    Processor p;
    EXPECT_EQ (p.getName(), "TWK Pelmora");
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 2.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_FALSE (p.hasEditor()) << "the editor comes with the plug-in's factory";
    EXPECT_EQ (p.getNumPrograms(), 1);
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    p.changeProgramName (0, "Mine");
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getProgramName (5), "Default");
    EXPECT_EQ (p.getBypassParameter(), nullptr);
}

TEST (ProcessorRealtime, TheBlockCallbackNeverAllocates)
{
    Processor p;
    ControlledPlayHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    p.playState.previewOn = true;

    const char* changing[] = { ids::kickSound, ids::stabPattern, ids::chords, ids::bars, ids::swing,
                               ids::space, ids::volume, ids::hatsOn, ids::key, ids::stabSound };
    juce::Random random (7);

    std::size_t allocations = 0;
    for (int block = 0; block < 3000; ++block)
    {
        // Parameter changes between blocks, as host automation would make them.
        if (block % 10 == 0)
        {
            auto* param = p.parameters.getParameter (changing[random.nextInt (10)]);
            param->setValueNotifyingHost (random.nextFloat());
        }
        head.set (block % 700 < 400, block % 300 < 150 ? 0.0 : 133.0, block * 512 * 2.0 / 48000.0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);

        const int size = block % 3 == 0 ? 512 : 1 + block % 511;
        buffer.setSize (2, size, false, false, true);

        test::ScopedAllocationCounter counter;
        p.processBlock (buffer, midi);
        allocations += counter.count();
    }
    EXPECT_EQ (allocations, 0u);
}
} // namespace pelmora
