#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pelmora
{
namespace
{
using test::renderVoice;
using test::rms;

ClapVoice clapAt (double sampleRate, int sound, int noteIndex = 3)
{
    ClapVoice v;
    v.sampleRate = sampleRate;
    v.start (1.0f, sound, noteIndex, voiceSeed (1, noteIndex));
    return v;
}

double correlation (const std::vector<float>& a, const std::vector<float>& b)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ab += (double) a[i] * b[i];
        aa += (double) a[i] * a[i];
        bb += (double) b[i] * b[i];
    }
    return ab / std::sqrt (aa * bb);
}

// Where a burst or the tail begins the level jumps: the millisecond after an
// onset is far louder than the millisecond before it. Between onsets it does not jump.
struct ClapTimingCase
{
    const char* name;
    int sound;
    std::vector<double> onsetsMs; // spikes, then the tail
    std::vector<double> quietMs;  // times without an onset
};

class ClapTiming : public testing::TestWithParam<ClapTimingCase>
{};

TEST_P (ClapTiming, BurstsAndTailStartOnTime)
{
    const auto& c = GetParam();
    const double rate = 48000.0;
    auto voice = clapAt (rate, c.sound);
    const auto out = renderVoice (voice, 4800);
    const int ms = 48;

    for (const double onset : c.onsetsMs)
    {
        const int at = test::samplesFor (onset / 1000.0, rate);
        if (at >= ms)
        {
            EXPECT_GT (rms (out.left, at, at + ms), 5.0 * rms (out.left, at - ms, at)) << "onset at " << onset << " ms";
        }
        EXPECT_GT (rms (out.left, at, at + ms), 0.05) << "onset at " << onset << " ms";
    }
    for (const double quiet : c.quietMs)
    {
        const int at = test::samplesFor (quiet / 1000.0, rate);
        EXPECT_LT (rms (out.left, at, at + 2 * ms), 2.5 * rms (out.left, at - 2 * ms, at)) << "no onset at " << quiet << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P (ClapVoice, ClapTiming,
                          testing::Values (ClapTimingCase { "Classic", 0, { 0.0, 9.5, 19.0 }, { 5.0, 14.5, 28.5, 40.0 } },
                                           ClapTimingCase { "BigRoom", 1, { 0.0, 12.0, 24.0, 36.0 }, { 6.0, 48.0, 60.0 } },
                                           ClapTimingCase { "Snap", 2, { 0.0 }, { 9.5, 19.0 } },
                                           ClapTimingCase { "Rim", 3, { 0.0 }, { 9.5, 19.0 } }),
                          [] (const testing::TestParamInfo<ClapTimingCase>& testInfo) { return std::string (testInfo.param.name); });

TEST (ClapVoice, ChannelsAreDecorrelatedButRelatedByWidth)
{
    auto classic = clapAt (48000.0, 0); // width 0.35
    auto bigRoom = clapAt (48000.0, 1); // width 0.85
    const auto a = renderVoice (classic, 24000);
    const auto b = renderVoice (bigRoom, 24000);

    const double narrow = correlation (a.left, a.right);
    const double wide = correlation (b.left, b.right);
    EXPECT_GT (narrow, 0.5);
    EXPECT_LT (narrow, 0.98);
    EXPECT_LT (wide, 0.4);
    EXPECT_GT (wide, 0.0);
}

TEST (ClapVoice, SnapAndRimCarryASineBodyAtTheirToneFrequency)
{
    for (const auto& [sound, toneHz] : { std::pair { 2, 2200.0 }, std::pair { 3, 1650.0 } })
    {
        auto voice = clapAt (48000.0, sound);
        const auto withBody = renderVoice (voice, 4800);
        auto plain = clapAt (48000.0, sound);
        plain.sound.tone = 0.0f;
        const auto noiseOnly = renderVoice (plain, 4800);

        // The difference is the body: 0.5 * tone * exp(-t / 25 ms) * sin(2 pi f t) * 0.62.
        const double tone = clapSound (sound).tone;
        for (int i = 0; i < 4800; i += 37)
        {
            const double t = i / 48000.0;
            const double expected = 0.5 * tone * std::exp (-t / 0.025) * std::sin (2.0 * 3.141592653589793 * toneHz * (i + 1) / 48000.0) * 0.62;
            ASSERT_NEAR (withBody.left[(size_t) i] - noiseOnly.left[(size_t) i], expected, 1e-5) << "sound " << sound << " sample " << i;
        }
    }
}

TEST (ClapVoice, RightNoiseSeedIsNeverZeroAndDiffersPerNote)
{
    EXPECT_NE (ClapVoice::rightSeed (0), ClapVoice::rightSeed (1));
    for (int i = 0; i < 1024; ++i)
        ASSERT_NE (ClapVoice::rightSeed (i), 0u);
}

// Equal-power pan: left and right carry the same signal with gains sqrt(1 - b)
// and sqrt(b) times 1.4142; closed hats sit right of centre, open hats left.
struct HatPanCase
{
    int sound;
    int note;
    double position;
};

class HatPan : public testing::TestWithParam<HatPanCase>
{};

TEST_P (HatPan, SitsAtItsPosition)
{
    const auto c = GetParam();
    HatVoice voice;
    voice.sampleRate = 48000.0;
    voice.start (1.0f, c.note, c.sound, 555u);
    const auto out = renderVoice (voice, 2000);

    const double expectedLeft = std::sqrt (1.0 - c.position) * 1.4142;
    const double expectedRight = std::sqrt (c.position) * 1.4142;
    int checked = 0;
    for (size_t i = 0; i < out.left.size(); ++i)
    {
        const double l = out.left[i], r = out.right[i];
        if (std::abs (l) < 1e-4)
            continue;
        // with gL^2 + gR^2 = 2, each gain follows from the two channels
        const double norm = std::sqrt (l * l + r * r);
        ASSERT_NEAR (std::abs (l) * 1.4142 / norm, expectedLeft, 1e-4);
        ASSERT_NEAR (std::abs (r) * 1.4142 / norm, expectedRight, 1e-4);
        ASSERT_EQ (l > 0, r > 0);
        ++checked;
    }
    EXPECT_GT (checked, 500);
}

INSTANTIATE_TEST_SUITE_P (HatVoice, HatPan,
                          testing::Values (HatPanCase { 0, 42, 0.575 }, // "Crisp" closed: gL 0.922, gR 1.072
                                           HatPanCase { 0, 46, 0.41 },
                                           HatPanCase { 1, 42, 0.55 }, HatPanCase { 1, 46, 0.44 },
                                           HatPanCase { 2, 42, 0.625 }, HatPanCase { 2, 46, 0.35 },
                                           HatPanCase { 3, 42, 0.56 }, HatPanCase { 3, 46, 0.428 }));

TEST (HatVoice, ShakerIsNoiseWithASixMillisecondAttack)
{
    HatVoice shaker;
    shaker.sampleRate = 48000.0;
    shaker.start (1.0f, 42, 2, 31337u);
    const auto out = renderVoice (shaker, 1200);
    // 0..1 ms rises at most to 1/6 of the level reached at 6..7 ms
    EXPECT_LT (rms (out.left, 0, 48), 0.3 * rms (out.left, 288, 336));

    // With metal 0 the phases of the square oscillators stand still.
    for (const double phase : shaker.squarePhases)
        EXPECT_EQ (phase, 0.0);
}

TEST (HatVoice, DustyHoldsEachValueForThreeSamplesOnFortiethSteps)
{
    HatVoice dusty;
    dusty.sampleRate = 48000.0;
    dusty.start (1.0f, 46, 3, 8080u);
    const auto out = renderVoice (dusty, 4800);
    const double gainLeft = std::sqrt (1.0 - dusty.pan()) * 1.4142f;
    int nonZero = 0;
    for (int i = 0; i < out.size(); ++i)
    {
        const double steps = out.left[(size_t) i] / (0.9 * gainLeft) * 40.0;
        ASSERT_NEAR (steps, std::round (steps), 1e-3) << "sample " << i;
        ASSERT_EQ (out.left[(size_t) i], out.left[(size_t) (i - i % 3)]) << "sample " << i;
        nonZero += steps != 0.0 ? 1 : 0;
    }
    EXPECT_GT (nonZero, 1000);
}

// "16ths + open" at 44.1 kHz and 105 BPM: the open hat on the third sixteenth
// (beat 0.5, sample 12600) is choked by the closed hat one sixteenth later
// (sample 18900) and ends 132 samples after it; closed hats are never choked.
TEST (HatVoice, SixteenthsPlusOpenChokesEachOpenHatAtTheNextHat)
{
    auto settings = test::soloSettings (2);
    settings.pattern[2] = 1;
    settings.swing = 0.0f;
    test::EngineRun run (settings, test::plainMix(), 44100.0, 105.0, 441);

    auto openVoices = [&] {
        int open = 0;
        for (int i = 0; i < GrooveEngine::numHatVoices; ++i)
            open += run.engine.hatVoice (i).active && run.engine.hatVoice (i).open ? 1 : 0;
        return open;
    };

    run.render (18900);
    EXPECT_EQ (openVoices(), 1);
    run.render (1); // the closed hat starts and chokes the open one
    for (int i = 0; i < GrooveEngine::numHatVoices; ++i)
    {
        const auto& v = run.engine.hatVoice (i);
        if (v.active)
        {
            EXPECT_EQ (v.fadeLeft, v.open ? 131 : -1);
        }
    }
    run.render (130);
    EXPECT_EQ (openVoices(), 1);
    run.render (1);
    EXPECT_EQ (openVoices(), 0);
}
} // namespace
} // namespace pelmora
