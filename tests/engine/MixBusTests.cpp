#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
using test::EngineRun;
using test::plainMix;
using test::soloSettings;

constexpr int oneBarAt120 = 4 * 24000;

// A part level at or below -60 dB silences the part exactly, dry and in the
// space; just above it the part still sounds.
struct LevelFloorCase
{
    int part;
    float levelDb;
    bool silent;
};

class PartLevelFloor : public testing::TestWithParam<LevelFloorCase>
{};

TEST_P (PartLevelFloor, SilencesAtTheFloor)
{
    const auto c = GetParam();
    auto mix = plainMix (0.5f);
    mix.levelDb[(size_t) c.part] = c.levelDb;
    EngineRun run (soloSettings (c.part), mix);
    const auto out = run.render (oneBarAt120);
    EXPECT_EQ (out.silent(), c.silent) << "peak " << out.peak();
    EXPECT_GT (run.engine.triggerCount (c.part), 0);
}

INSTANTIATE_TEST_SUITE_P (MixBus, PartLevelFloor,
                          testing::Values (LevelFloorCase { 0, -60.0f, true }, LevelFloorCase { 0, -59.9f, false },
                                           LevelFloorCase { 1, -60.0f, true }, LevelFloorCase { 1, -59.9f, false },
                                           LevelFloorCase { 2, -60.0f, true }, LevelFloorCase { 2, -59.9f, false },
                                           LevelFloorCase { 3, -60.0f, true }, LevelFloorCase { 3, -59.9f, false },
                                           LevelFloorCase { 3, -200.0f, true }));

TEST (MixBus, VolumeAtMinus100SilencesWhileTheVoicesGoOn)
{
    auto mix = plainMix (0.25f);
    mix.volumeDb = -100.0f;
    EngineRun run (GrooveSettings {}, mix);
    EXPECT_TRUE (run.render (oneBarAt120).silent());
    EXPECT_EQ (run.engine.triggerCount (0), 4);

    // Raised again, the volume ramps up from silence over one block and the
    // groove carries on where it had got to.
    mix.volumeDb = 0.0f;
    run.engine.setMix (mix);
    const auto next = run.render (512);
    EXPECT_LT (std::abs (next.left[0]), 0.01f);
    EXPECT_FALSE (next.silent());
}

TEST (MixBus, TheLimiterNeverExceedsFullScale)
{
    GrooveMix loud;
    loud.levelDb = { 30.0f, 30.0f, 30.0f, 30.0f };
    loud.space = 1.0f;
    loud.volumeDb = 30.0f;
    auto settings = GrooveSettings {};
    settings.sound = { 6, 1, 1, 3 };
    EngineRun run (settings, loud);
    const auto out = run.render (oneBarAt120);
    EXPECT_LE (out.peak(), 1.0f);
    EXPECT_GT (out.peak(), 0.99f);
    EXPECT_TRUE (out.allFinite());
}

TEST (MixBus, BelowTheKneeTheLimiterIsTransparent)
{
    // A lone kick at 0 dB peaks near 0.5: the output is exactly the voice.
    EngineRun run (soloSettings (0), plainMix());
    const auto out = run.render (24000);
    KickVoice kick;
    kick.start (1.0f, 0, voiceSeed (0, 0));
    const auto alone = test::renderVoice (kick, 24000);
    EXPECT_EQ (out.left, alone.left);
    EXPECT_EQ (out.right, alone.right);
}

class DryParts : public testing::TestWithParam<float>
{};

TEST_P (DryParts, KickAndHatsIgnoreTheSpace)
{
    auto settings = GrooveSettings {};
    settings.partOn = { true, false, true, false };
    settings.pattern[2] = 1;
    EngineRun dry (settings, plainMix (0.0f));
    EngineRun wet (settings, plainMix (GetParam()));
    EXPECT_EQ (dry.render (oneBarAt120).left, wet.render (oneBarAt120).left);
}

INSTANTIATE_TEST_SUITE_P (MixBus, DryParts, testing::Values (0.25f, 1.0f, 0.0005f));

TEST (MixBus, ClapAndStabsReachTheSpace)
{
    for (const int part : { 1, 3 })
    {
        EngineRun dry (soloSettings (part), plainMix (0.0f));
        EngineRun wet (soloSettings (part), plainMix (0.5f));
        EXPECT_NE (dry.render (oneBarAt120).left, wet.render (oneBarAt120).left) << "part " << part;
    }
}

// The reverb is skipped while the space is off, but keeps its tail: raising the
// space again brings back the old tail although no voice is sounding.
TEST (MixBus, TheSpaceTailResumesWhenTheSpaceReturns)
{
    auto mix = plainMix (0.25f);
    EngineRun run (soloSettings (1), mix);
    run.render (oneBarAt120);

    mix.space = 0.0f;
    run.engine.setMix (mix);
    run.render (512);                               // the return fades out over this block
    const auto off = run.render (2 * 48000, false); // clap ends, nothing starts
    EXPECT_FALSE (run.engine.clapVoice (0).active);
    const auto lastSecond = std::vector<float> (off.left.begin() + 48000, off.left.end());
    EXPECT_EQ (*std::max_element (lastSecond.begin(), lastSecond.end()), 0.0f);
    EXPECT_EQ (*std::min_element (lastSecond.begin(), lastSecond.end()), 0.0f);

    mix.space = 0.25f;
    run.engine.setMix (mix);
    const auto back = run.render (4096, false);
    EXPECT_GT (test::rms (back.left, 512, 4096), 1e-4);

    // An engine whose reverb was cleared has nothing to bring back.
    run.engine.reset();
    EXPECT_TRUE (run.render (4096, false).silent());
}

// A control change arriving with a block is ramped linearly across that block
// (the last sample reaching the target) starting from the value already reached.
struct RampCase
{
    const char* name;
    bool volume; // else the kick's level
};

class MixRamp : public testing::TestWithParam<RampCase>
{};

TEST_P (MixRamp, RampsOverOneBlock)
{
    const auto c = GetParam();
    EngineRun steady (soloSettings (0), plainMix());
    EngineRun moved (soloSettings (0), plainMix());
    steady.render (1024);
    moved.render (1024);

    auto mix = plainMix();
    (c.volume ? mix.volumeDb : mix.levelDb[0]) = -6.0f;
    moved.engine.setMix (mix);

    const auto reference = steady.render (1024);
    const auto ramped = moved.render (1024);
    const float target = juce::Decibels::decibelsToGain (-6.0f);
    for (int i = 0; i < 1024; ++i)
    {
        const float gain = i < 512 ? 1.0f + (target - 1.0f) * (float) (i + 1) / 512.0f : target;
        ASSERT_NEAR (ramped.left[(size_t) i], reference.left[(size_t) i] * gain, 1e-6f) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (MixBus, MixRamp, testing::Values (RampCase { "PartLevel", false }, RampCase { "Volume", true }),
                          [] (const testing::TestParamInfo<RampCase>& testInfo) { return std::string (testInfo.param.name); });

TEST (MixBus, AFreshEngineSoundsLikeAReusedOne)
{
    // The reverb's smoothing must not depend on what the engine did before prepare.
    GrooveSettings settings;
    settings.pattern[3] = 4; // "Long chords" feed the space from the first sample
    EngineRun fresh (settings, plainMix (0.6f));
    EngineRun reused (settings, plainMix (0.6f));
    reused.render (48000);
    reused.engine.prepare (48000.0, 512);
    reused.position = 0.0;
    EXPECT_EQ (fresh.render (24000).left, reused.render (24000).left);
}
} // namespace
} // namespace pelmora
