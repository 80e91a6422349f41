// The block callback of the processor itself neither allocates nor locks, whatever
// the host's transport does and however the parameters change between blocks, as
// long as the host keeps to the block size it prepared.
#include "hosting/HostedPlugin.h"
#include "processor/Processor.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/TestNames.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pelmora
{
namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Transport
{
    const char* name;
    bool hasPosition;
    bool playing;
    juce::Optional<double> bpm;
    juce::Optional<double> startBeats;
    double beatsPerBlock;
    bool preview;
};

const Transport transports[] = {
    { "host playing", true, true, 124.0, 0.0, 0.05, false },
    { "host playing backwards", true, true, 124.0, 64.0, -0.05, false },
    { "host pre-roll", true, true, 124.0, -8.0, 0.3, false },
    { "host jumping far", true, true, 124.0, 1.0e9, 1.0e6, false },
    { "host at an odd tempo", true, true, 19.0, 0.0, 0.05, false },
    { "host at NaN tempo", true, true, nan, 0.0, 0.05, false },
    { "host at a NaN position", true, true, 124.0, nan, 0.0, false },
    { "host stopped, preview", true, false, 128.0, 3.0, 0.0, true },
    { "host playing without a position", true, true, 124.0, {}, 0.0, true },
    { "no position, preview", false, false, {}, {}, 0.0, true },
    { "no position, stopped", false, false, {}, {}, 0.0, false },
};

// The case's name where a test names its parameter (and in ctest's list).
void PrintTo (const Transport& transport, std::ostream* out)
{
    *out << transport.name;
}

struct Counts
{
    std::size_t allocations = 0, locks = 0;
};

class BlockCallback : public ::testing::TestWithParam<Transport>
{
protected:
    Processor processor;
    hosting::ControlledPlayHead head;
    juce::AudioBuffer<float> buffer { 2, 512 };
    juce::MidiBuffer midi;
    juce::Random random { 7 };

    void SetUp() override
    {
        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, 512);
        midi.ensureSize (4096);
    }

    // Changes a few parameters as a host or the editor would, between blocks.
    void changeSomeParameters()
    {
        for (int i = random.nextInt (4); --i >= 0;)
        {
            auto* p = processor.parameters.getParameter (ids::all[random.nextInt (ids::numParameters)]);
            p->setValueNotifyingHost (random.nextFloat());
        }
    }

    Counts processBlocks (const Transport& t, int blocks)
    {
        Counts counts;
        double position = t.startBeats.hasValue() ? *t.startBeats : 0.0;
        processor.playState.previewOn = t.preview;

        for (int b = 0; b < blocks; ++b)
        {
            head.hasPosition = t.hasPosition;
            head.set (t.playing, t.bpm, t.startBeats.hasValue() ? juce::Optional<double> (position) : juce::Optional<double>());
            position += t.beatsPerBlock;

            if (b % 8 == 0)
                changeSomeParameters();

            const int n = 1 + random.nextInt (512);
            buffer.setSize (2, n, false, false, true);
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

            test::ScopedAllocationCounter allocations;
            test::ScopedLockCounter locks;
            processor.processBlock (buffer, midi);
            counts.allocations += allocations.count();
            counts.locks += locks.count();

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)) || std::abs (buffer.getSample (c, i)) > 1.0f)
                        ADD_FAILURE() << t.name << ": sample " << buffer.getSample (c, i) << " in block " << b;
        }
        return counts;
    }
};
} // namespace

TEST_P (BlockCallback, NeitherAllocatesNorLocks)
{
    const auto counts = processBlocks (GetParam(), 600);
    EXPECT_EQ (counts.allocations, 0u) << GetParam().name;
    if (test::ScopedLockCounter::isAvailable())
    {
        EXPECT_EQ (counts.locks, 0u) << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P (Transports, BlockCallback, ::testing::ValuesIn (transports),
                          [] (const auto& testInfo) { return test::testNameOf (testInfo.param.name); });

// A host enables and disables the part buses while the groove plays: the block
// callback follows the layout of each block without allocating or locking.
TEST (BlockCallbackPartBuses, ChangingTheActiveBusesBetweenBlocksNeitherAllocatesNorLocks)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.playState.previewOn = true;
    juce::MidiBuffer midi;
    const auto initial = processor.getBusesLayout();

    Counts counts;
    for (int block = 0; block < 128; ++block)
    {
        auto layout = initial;
        for (int bus = 1; bus < layout.outputBuses.size(); ++bus)
            layout.outputBuses.getReference (bus) = ((block >> (bus - 1)) & 1) != 0 ? juce::AudioChannelSet::stereo()
                                                                                    : juce::AudioChannelSet::disabled();
        if (block % 7 == 3)
            layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        ASSERT_TRUE (processor.setBusesLayout (layout));
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 512);

        test::ScopedAllocationCounter allocations;
        test::ScopedLockCounter locks;
        processor.processBlock (buffer, midi);
        counts.allocations += allocations.count();
        counts.locks += locks.count();

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << block << ", channel " << c;
    }
    EXPECT_EQ (counts.allocations, 0u);
    if (test::ScopedLockCounter::isAvailable())
    {
        EXPECT_EQ (counts.locks, 0u);
    }
}

TEST (BlockCallbackLongerThanPrepared, GrowsOnceThenStopsAllocating)
{
    Processor processor;
    processor.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;

    std::size_t first = 0, later = 0;
    {
        test::ScopedAllocationCounter counter;
        processor.processBlock (buffer, midi);
        first = counter.count();
    }
    for (int i = 0; i < 10; ++i)
    {
        test::ScopedAllocationCounter counter;
        processor.processBlock (buffer, midi);
        later += counter.count();
    }
    EXPECT_GT (first, 0u) << "growing the render buffer is an allocation the counter must see";
    EXPECT_EQ (later, 0u);
}
} // namespace pelmora
