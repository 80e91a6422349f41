#include "support/AllocationCounter.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
using test::EngineRun;

GrooveSettings busySettings()
{
    GrooveSettings s;
    s.sound = { 3, 1, 1, 3 };
    s.pattern = { 2, 3, 1, 1 };
    s.swing = 0.3f;
    return s;
}

GrooveMix busyMix()
{
    GrooveMix m;
    m.space = 1.0f;
    return m;
}

TEST (Determinism, TwoRendersOfTheSameSettingsAreIdentical)
{
    for (const auto& settings : { GrooveSettings {}, busySettings() })
    {
        EngineRun a (settings, busyMix());
        EngineRun b (settings, busyMix());
        const auto outA = a.render (8 * 24000 + 123);
        const auto outB = b.render (8 * 24000 + 123);
        EXPECT_EQ (outA.left, outB.left);
        EXPECT_EQ (outA.right, outB.right);
        EXPECT_GT (outA.peak(), 0.1f);
    }
}

TEST (Determinism, OneLargeBlockEqualsItsChunks)
{
    const double rate = 48000.0, bpm = 124.0;
    GrooveEngine whole, chunked;
    for (auto* e : { &whole, &chunked })
    {
        e->setMix (busyMix());
        e->prepare (rate, 512);
        e->setSettings (busySettings());
    }

    test::StereoSignal a (4096 * 12), b (4096 * 12);
    for (int block = 0; block < 12; ++block)
    {
        const double position = block * 4096 * bpm / 60.0 / rate;
        const auto offset = (size_t) (block * 4096);
        whole.render (a.left.data() + offset, a.right.data() + offset, 4096, position, bpm, true);
        for (int done = 0; done < 4096; done += 512)
            chunked.render (b.left.data() + offset + (size_t) done, b.right.data() + offset + (size_t) done, 512,
                            position + done * bpm / 60.0 / rate, bpm, true);
    }
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
    EXPECT_GT (a.peak(), 0.1f);
}

TEST (Determinism, RenderingAllocatesNothing)
{
    GrooveSettings pads = busySettings();
    pads.sound[3] = 6;
    pads.pattern[3] = 4;
    EngineRun run (pads, busyMix());
    std::vector<float> left (512), right (512);

    test::ScopedAllocationCounter counter;
    double position = 0.0;
    for (int block = 0; block < 800; ++block, position += 512.0 / 24000.0)
        run.engine.render (left.data(), right.data(), 512, position, 120.0, block < 700);
    EXPECT_EQ (counter.count(), 0u);
}
} // namespace
} // namespace pelmora
