// The LV2 plug-in's run(), loaded from the built bundle by an LV2 host of the tests'
// own: neither allocates nor locks, whatever the host's transport events, control
// values, MIDI and block sizes, also when the host never says how long its blocks
// get.
#include "hosting/Lv2Host.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using pelmora::hosting::Lv2Host;
using pelmora::hosting::TransportEvent;

enum class Events
{
    none,           // a host that sends no transport
    onChange,       // bar and beat, only when the transport changes, anywhere in a block (Ardour)
    everyBlock,     // the beat at the start of every block (JUCE's LV2 host)
    severalPerBlock // a flood: a locate every few samples
};

struct HostKind
{
    const char* name;
    Events events;
    bool tellsBlockLength;
    int largestBlock;
};

void PrintTo (const HostKind& kind, std::ostream* out)
{
    *out << kind.name;
}

const HostKind hostKinds[] = {
    { "transport on change", Events::onChange, true, 512 },
    { "transport every block", Events::everyBlock, true, 512 },
    { "many events a block", Events::severalPerBlock, true, 512 },
    { "no transport", Events::none, true, 512 },
    { "block length never told", Events::onChange, false, 9000 },
};

class Lv2Run : public ::testing::TestWithParam<HostKind>
{
protected:
    juce::Random random { 11 };
    std::vector<int> parameterPorts;

    void sendTransport (Lv2Host& host, const HostKind& kind, int block, int n, double& beats)
    {
        const double bpm = 90.0 + (block / 50) * 10.0;
        switch (kind.events)
        {
            case Events::none: break;
            case Events::everyBlock:
            {
                TransportEvent e;
                e.speed = block % 100 < 80 ? 1.0 : 0.0;
                e.beat = beats;
                e.bpm = bpm;
                host.send (e);
                break;
            }
            case Events::onChange:
                if (block % 20 == 0)
                {
                    TransportEvent e;
                    e.offset = random.nextInt (n);
                    e.speed = block % 60 < 40 ? 1.0 : 0.0;
                    e.bar = random.nextInt (64);
                    e.barBeat = random.nextFloat() * 4.0f;
                    e.beatsPerBar = 4.0;
                    e.beatUnit = 4.0;
                    e.bpm = block % 200 == 0 ? std::numeric_limits<double>::quiet_NaN() : bpm;
                    e.frame = (std::int64_t) block * 512;
                    host.send (e);
                }
                break;
            case Events::severalPerBlock:
                for (int offset = 0; offset < n; offset += 1 + random.nextInt (40))
                {
                    TransportEvent e;
                    e.offset = offset;
                    e.speed = 1.0;
                    e.beat = random.nextDouble() * 1.0e6 - 1000.0;
                    e.bpm = bpm;
                    host.send (e);
                }
                break;
        }
        beats += n * bpm / 60.0 / 48000.0;
    }

    // What hosts and automation do to the ports between blocks.
    void changeSomeControls (Lv2Host& host)
    {
        for (int i = random.nextInt (4); --i >= 0;)
        {
            const int port = parameterPorts[(size_t) random.nextInt ((int) parameterPorts.size())];
            const float values[] = { random.nextFloat() * 200.0f - 100.0f, (float) random.nextInt (8), std::numeric_limits<float>::quiet_NaN(), 1.0e30f };
            host.setControl (port, values[random.nextInt (4)]);
        }
        host.setControl ("enabled", random.nextInt (10) == 0 ? 0.0f : 1.0f);
    }
};
} // namespace

TEST_P (Lv2Run, NeitherAllocatesNorLocks)
{
    const auto& kind = GetParam();
    juce::String error;
    auto host = Lv2Host::load (PELMORA_LV2_BUNDLE, { 48000.0, kind.largestBlock, kind.tellsBlockLength }, error);
    ASSERT_NE (host, nullptr) << error;
    for (int port = 0; port < host->numPorts(); ++port)
        if (host->portSymbol (port).startsWith ("pm_"))
            parameterPorts.push_back (port);
    ASSERT_EQ (parameterPorts.size(), 24u);

    std::size_t allocations = 0, locks = 0;
    double beats = 0.0;
    for (int block = 0; block < 600; ++block)
    {
        const int n = 1 + random.nextInt (kind.largestBlock);
        sendTransport (*host, kind, block, n, beats);
        if (block % 8 == 0)
            changeSomeControls (*host);
        host->sendMidi (random.nextInt (n), 0x90, 36, 100);

        {
            pelmora::test::ScopedAllocationCounter countAllocations;
            pelmora::test::ScopedLockCounter countLocks;
            host->run (n);
            allocations += countAllocations.count();
            locks += countLocks.count();
        }

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                if (! std::isfinite (host->output (c)[i]) || std::abs (host->output (c)[i]) > 1.0f)
                    ADD_FAILURE() << kind.name << ": sample " << host->output (c)[i] << " in block " << block;
    }

    EXPECT_EQ (allocations, 0u) << kind.name;
    if (pelmora::test::ScopedLockCounter::isAvailable())
    {
        EXPECT_EQ (locks, 0u) << kind.name;
    }
}

INSTANTIATE_TEST_SUITE_P (HostKinds, Lv2Run, ::testing::ValuesIn (hostKinds),
                          [] (const auto& testInfo) { return pelmora::test::testNameOf (testInfo.param.name); });
