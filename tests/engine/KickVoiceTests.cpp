#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelmora
{
namespace
{
using test::renderVoice;

KickVoice kickAt (double sampleRate, int sound, float velocity = 1.0f, std::uint32_t seed = 0x1234567u)
{
    KickVoice v;
    v.sampleRate = sampleRate;
    v.start (velocity, sound, seed);
    return v;
}

TEST (KickVoice, LoFiBoxHoldsEachValueForFourSamplesOnTwentyFourthSteps)
{
    auto voice = kickAt (48000.0, 7);
    const auto out = renderVoice (voice, 4800);

    for (int i = 0; i < out.size(); ++i)
    {
        // velocity 1 scales by 0.5, so the held value k/24 comes out as k/48
        const float steps = out.left[(size_t) i] * 48.0f;
        ASSERT_NEAR (steps, std::round (steps), 1e-4f) << "sample " << i;
        ASSERT_EQ (out.left[(size_t) i], out.left[(size_t) (i - i % 4)]) << "sample " << i;
    }
    EXPECT_GT (out.peak(), 0.3f);
}

TEST (KickVoice, MonoAndCentred)
{
    auto voice = kickAt (44100.0, 5);
    const auto out = renderVoice (voice, 8000);
    EXPECT_EQ (out.left, out.right);
}

class KickPeak : public testing::TestWithParam<int>
{};

// The saturator is normalised: whatever the drive, a full-velocity kick stays
// within 0.5 / tanh(d) and still reaches most of it.
TEST_P (KickPeak, StaysWithinTheNormalisedBound)
{
    const int sound = GetParam();
    const float d = kickSound (sound).drive * 4.0f + 1.0f;
    const float bound = 0.5f / std::tanh (d);

    auto voice = kickAt (48000.0, sound);
    const auto out = renderVoice (voice, 48000);
    EXPECT_LE (out.peak(), bound * (1.0f + 1e-6f));
    EXPECT_GT (out.peak(), 0.8f * bound);
}

INSTANTIATE_TEST_SUITE_P (KickVoice, KickPeak, testing::Range (0, numKickSounds));

TEST (KickVoice, ClassicHouseBoundIsHalfOverTanhOfItsDrive)
{
    EXPECT_NEAR (0.5f / std::tanh (kickSound (0).drive * 4.0f + 1.0f), 0.512f, 5e-4f);
}

TEST (KickVoice, NoiseDependsOnlyOnTheSeed)
{
    auto a = kickAt (48000.0, 5, 1.0f, 99u);
    auto b = kickAt (48000.0, 5, 1.0f, 99u);
    auto c = kickAt (48000.0, 5, 1.0f, 100u);
    const auto outA = renderVoice (a, 2000);
    EXPECT_EQ (outA.left, renderVoice (b, 2000).left);
    EXPECT_NE (outA.left, renderVoice (c, 2000).left);
}

// Three kick notes within the 4 ms fade: the first takes voice 0, the second
// voice 1 while voice 0 fades, the third voice 0 again although voice 1 is the
// newer one, and a fourth (with voice 0 the newest) once more voice 0.
TEST (KickVoice, ABusyPoolAlwaysStealsVoiceZero)
{
    auto settings = test::soloSettings (0);
    test::EngineRun run (settings, test::plainMix(), 48000.0, 120.0, 64);
    auto& engine = run.engine;
    test::StereoSignal out (64);

    // Rendering the first 64 samples again and again starts the beat-0 kick every time.
    auto replayDownbeat = [&] { engine.render (out.left.data(), out.right.data(), 64, 0.0, 120.0, true); };

    replayDownbeat();
    EXPECT_TRUE (engine.kickVoice (0).active);
    EXPECT_FALSE (engine.kickVoice (1).active);

    replayDownbeat();
    EXPECT_EQ (engine.kickVoice (0).fadeLeft, 192 - 64);
    EXPECT_EQ (engine.kickVoice (1).age, 64);
    EXPECT_EQ (engine.kickVoice (1).fadeLeft, -1);

    replayDownbeat(); // both busy, voice 0 the older
    EXPECT_EQ (engine.kickVoice (0).age, 64);
    EXPECT_EQ (engine.kickVoice (0).fadeLeft, -1);
    EXPECT_EQ (engine.kickVoice (1).fadeLeft, 192 - 64);

    replayDownbeat(); // both busy, voice 1 the older
    EXPECT_EQ (engine.kickVoice (0).age, 64);
    EXPECT_EQ (engine.kickVoice (0).fadeLeft, -1);
    EXPECT_EQ (engine.kickVoice (1).fadeLeft, 192 - 128);
    EXPECT_EQ (engine.triggerCount (0), 4);
}

// Two kicks a beat apart through the engine: the first is written 191 more
// times from the second's start, with gains 192/192 down to 2/192, then stops.
TEST (KickVoice, APreviousKickFadesOverFourMilliseconds)
{
    auto settings = test::soloSettings (0);
    settings.sound[0] = 3; // "Long Sub" still rings a beat later
    test::EngineRun run (settings, test::plainMix(), 48000.0, 120.0, 512);
    const auto out = run.render (24000 + 400);

    // The first kick alone, as a voice with the same seed.
    KickVoice first = kickAt (48000.0, 3, 1.0f, voiceSeed (0, 0));
    const auto alone = renderVoice (first, 24000 + 400);
    KickVoice second = kickAt (48000.0, 3, 1.0f, voiceSeed (0, 1));
    const auto secondAlone = renderVoice (second, 400);

    for (int i = 0; i < 24000; ++i)
        ASSERT_EQ (out.left[(size_t) i], alone.left[(size_t) i]);

    for (int k = 0; k < 400; ++k)
    {
        const float gain = k < 191 ? (float) (192 - k) / 192.0f : 0.0f;
        const float expected = alone.left[(size_t) (24000 + k)] * gain + secondAlone.left[(size_t) k];
        ASSERT_NEAR (out.left[(size_t) (24000 + k)], expected, 2e-6f) << "sample " << k;
    }
}
} // namespace
} // namespace pelmora
