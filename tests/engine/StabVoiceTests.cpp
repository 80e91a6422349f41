/*
 * Tests a single StabVoice outside the engine. It covers pan by note number, the release point
 * derived from note length and tempo, lifetimes and envelope shapes per sound, how often the
 * filter updates, formant placement, and finite, bounded output across notes and rates. stabAt
 * sets the sample rate and then calls start, and renderVoice renders the voice into cleared
 * buffers.
 */
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelmora
{
namespace
{
using test::renderVoice;
using test::rms;

// 48000 × 60 / 124 ≈ 23225.8 samples, so a beat is not a whole number of samples.
constexpr double spb124At48k = 48000.0 * 60.0 / 124.0;

// Starts at level 1 with the given MIDI note, length in beats and sound index, after sampleRate
// has been set.
StabVoice stabAt (double sampleRate, int sound, int note, double lengthBeats, double samplesPerBeat = spb124At48k)
{
    StabVoice v;
    v.sampleRate = sampleRate;
    v.start (1.0f, note, lengthBeats, sound, samplesPerBeat);
    return v;
}

// A chord of MIDI 57, 60, 64, 67, 71 spreads to 0.5, 0.34, 0.66, 0.5, 0.42; the
// organ is the same on both sides, so the channels show the pan gains.
struct StabPanCase
{
    int note;
    double pan;
};

class StabPan : public testing::TestWithParam<StabPanCase>
{};

TEST_P (StabPan, PlacesTheNoteByItsNumber)
{
    const auto c = GetParam();
    auto voice = stabAt (48000.0, 0, c.note, 1.0);
    const auto out = renderVoice (voice, 4000);

    // Equal-power pan puts the left channel at sqrt(1 − pan) and the right at sqrt(pan), so right
    // / left = sqrt(pan / (1 − pan)); for 0.34 that is about 0.718.
    const double ratio = std::sqrt (c.pan / (1.0 - c.pan));
    int checked = 0;
    for (size_t i = 0; i < out.left.size(); ++i)
    {
        // Samples near zero are skipped so rounding does not swamp the ratio.
        if (std::abs (out.left[i]) < 1e-3f)
            continue;
        ASSERT_NEAR (out.right[i] / out.left[i], ratio, 1e-4) << "sample " << i;
        ++checked;
    }
    // More than 1000 checked samples, so a silent voice cannot pass.
    EXPECT_GT (checked, 1000);
}

INSTANTIATE_TEST_SUITE_P (StabVoice, StabPan,
                          testing::Values (StabPanCase { 57, 0.5 }, StabPanCase { 60, 0.34 }, StabPanCase { 64, 0.66 },
                                           StabPanCase { 67, 0.5 }, StabPanCase { 71, 0.42 }, StabPanCase { 58, 0.58 }));

TEST (StabVoice, TwoStepsAt124BpmReleaseAtSample11613)
{
    auto voice = stabAt (48000.0, 2, 60, 0.5);
    // Half a beat is 0.5 × 23225.8 = 11612.9 samples, rounded to 11613; releaseAt stays −1 through
    // those samples and is set to 11613 by the next one.
    EXPECT_EQ (voice.lengthSamples, 11613);
    renderVoice (voice, 11613);
    EXPECT_EQ (voice.releaseAt, -1);
    renderVoice (voice, 1);
    EXPECT_EQ (voice.releaseAt, 11613);
}

// How long a note sounds when nothing stops it early: held notes release at
// their length and end release x 3 later; sustain-0 sounds end on their own
// after attack + 3 x decay.
struct StabLifetimeCase
{
    const char* name;
    int sound;
    double lengthBeats; // at 120 BPM
    double endSeconds;
};

class StabLifetime : public testing::TestWithParam<StabLifetimeCase>
{};

TEST_P (StabLifetime, EndsOnTime)
{
    const auto c = GetParam();
    const double rate = 48000.0;
    auto voice = stabAt (rate, c.sound, 62, c.lengthBeats, 24000.0);
    // Rendering to 2 ms before the expected end and then 4 ms more pins the end within ±2 ms.
    renderVoice (voice, test::samplesFor (c.endSeconds - 0.002, rate));
    EXPECT_TRUE (voice.active);
    renderVoice (voice, test::samplesFor (0.004, rate));
    EXPECT_FALSE (voice.active);
}

// Worked ends at 120 BPM: the Organ holds one beat, 0.5 s, plus 0.18 s of release tail; the Vocal
// holds a quarter beat, 0.125 s, plus 0.45 s.
INSTANTIATE_TEST_SUITE_P (StabVoice, StabLifetime,
                          testing::Values (StabLifetimeCase { "PluckEndsByItself", 4, 4.0, 0.841 },
                                           StabLifetimeCase { "PianoEndsByItself", 1, 16.0, 3.901 },
                                           StabLifetimeCase { "OrganReleases", 0, 1.0, 0.5 + 0.18 },
                                           StabLifetimeCase { "WarmPadReleases", 6, 2.0, 1.0 + 1.2 },
                                           StabLifetimeCase { "VocalReleases", 7, 0.25, 0.125 + 0.45 }),
                          [] (const testing::TestParamInfo<StabLifetimeCase>& testInfo) { return std::string (testInfo.param.name); });

TEST (StabVoice, PluckDecaysWithItsTimeConstantBeforeEnding)
{
    // sustain 0, decay 0.28: the envelope falls by e every 0.098 s
    auto voice = stabAt (48000.0, 4, 62, 8.0, 24000.0);
    const auto out = renderVoice (voice, 48000);
    const double early = rms (out.left, 16800, 21600); // 0.35 .. 0.45 s, the filter has settled
    const double later = rms (out.left, 26400, 31200); // 0.55 .. 0.65 s
    // The window centres are 0.2 s apart, so the later level should be e^(−0.2 / 0.098) ≈ 0.13 of
    // the earlier one.
    EXPECT_NEAR (later / early, std::exp (-0.2 / 0.098), 0.05);
}

TEST (StabVoice, ReleaseStartsFromTheCurrentLevel)
{
    // Released in the middle of its attack, a "Warm Pad" note continues from
    // where it was instead of jumping to the sustain level.
    auto held = stabAt (48000.0, 6, 57, 4.0, 24000.0);
    auto released = stabAt (48000.0, 6, 57, 4.0, 24000.0);
    renderVoice (held, 480);
    renderVoice (released, 480); // 10 ms into a 30 ms attack
    released.release();
    const float levelAtRelease = released.lastLevel;
    renderVoice (released, 1);
    // releaseLevel is taken from lastLevel, so the release goes on from where the attack stopped.
    EXPECT_FLOAT_EQ (released.releaseLevel, levelAtRelease);
    EXPECT_FLOAT_EQ (released.lastLevel, levelAtRelease);
    // 480 samples into a linear 30 ms attack the level is 480 / 48000 / 0.03 ≈ 0.333.
    EXPECT_NEAR (levelAtRelease, 480.0f / 48000.0f / 0.03f, 1e-3f);
}

TEST (StabVoice, RaveSpreadsThreeSawsDifferentlyPerSide)
{
    auto voice = stabAt (48000.0, 3, 64, 2.0);
    const auto out = renderVoice (voice, 9600);
    // Left and right must differ, showing the saws are spread per side, and each side must be
    // audible.
    EXPECT_NE (out.left, out.right);
    EXPECT_GT (rms (out.left, 0, 9600), 0.01);
    EXPECT_GT (rms (out.right, 0, 9600), 0.01);
}

TEST (StabVoice, VocalFormantsDoNotFollowTheNote)
{
    auto low = stabAt (48000.0, 7, 48, 1.0);
    auto high = stabAt (48000.0, 7, 72, 1.0);
    // Two notes two octaves apart (48 and 72) give identical coefficients for all three formant
    // filters.
    for (int f = 0; f < 3; ++f)
    {
        EXPECT_EQ (low.formants[f].a1, high.formants[f].a1);
        EXPECT_EQ (low.formants[f].k, high.formants[f].k);
    }
    Svf at1150;
    at1150.setup (48000.0, 1150.0, 7.0);
    // The middle formant is a 1150 Hz filter with q 7, whatever the note.
    EXPECT_EQ (low.formants[1].a1, at1150.a1);
}

TEST (StabVoice, FilterEnvelopeMovesOnlyEverySixteenSamples)
{
    auto voice = stabAt (48000.0, 4, 60, 1.0); // "Pluck": a fast, deep filter sweep
    renderVoice (voice, 1);
    const float atStart = voice.filterLeft.a1;
    renderVoice (voice, 15);
    // The coefficients set at the first sample hold through sample 16 and change at sample 17.
    EXPECT_EQ (voice.filterLeft.a1, atStart);
    renderVoice (voice, 1);
    EXPECT_NE (voice.filterLeft.a1, atStart);
}

TEST (StabVoice, EverySoundStaysFiniteAndBoundedFromLowToHighNotes)
{
    for (int sound = 0; sound < numStabSounds; ++sound)
        for (const int note : { 0, 24, 60, 96, 127 })
            for (const double rate : { 44100.0, 96000.0 })
            {
                // Half the rate as samples per beat is 120 BPM at any rate; one second of each
                // note from 0 to 127 must stay finite and peak below 1.
                auto voice = stabAt (rate, sound, note, 1.0, rate / 2.0);
                const auto out = renderVoice (voice, (int) rate);
                ASSERT_TRUE (out.allFinite()) << "sound " << sound << " note " << note;
                ASSERT_LT (out.peak(), 1.0f) << "sound " << sound << " note " << note;
            }
}
} // namespace
} // namespace pelmora
