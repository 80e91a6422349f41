// The stage's animation model: frame steps, beat following, hits, energy and light scenes.
#include "stage/model/StageAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelmora
{
namespace
{
constexpr double frameMs = 1000.0 / 30.0;

StageInputs playingWithAllParts()
{
    StageInputs in;
    in.playing = true;
    in.partOnValues = { 1.0f, 1.0f, 1.0f, 1.0f };
    return in;
}

// Ticks every frameMs from startMs for the given number of seconds; returns the last time.
double runFor (StageAnimation& animation, const StageInputs& in, double startMs, double seconds)
{
    const int frames = (int) std::lround (seconds * 1000.0 / frameMs);
    double now = startMs;
    for (int i = 1; i <= frames; ++i)
    {
        now = startMs + i * frameMs;
        animation.tick (in, now);
    }
    return now;
}

TEST (StageAnimation, FirstTickAdvancesOneFrame)
{
    StageAnimation animation ({});
    animation.tick ({}, 123456.0);
    EXPECT_DOUBLE_EQ (animation.animationTime, 1.0 / 30.0);
    EXPECT_EQ (animation.lastTickMs, 123456.0);
}

TEST (StageAnimation, StepIsTheClockDifferenceLimitedToATenthOfASecond)
{
    struct Case
    {
        double gapMs;
        double expectedSeconds;
    };
    const Case cases[] = {
        { 33.0, 0.033 },
        { 100.0, 0.1 },
        { 2000.0, 0.1 }, // window hidden or host stalled
        { 0.0, 0.0 },
        { -500.0, 0.0 }, // clock went backwards
    };

    for (const auto& c : cases)
    {
        StageAnimation animation ({});
        animation.tick ({}, 10000.0);
        const double before = animation.animationTime;
        animation.tick ({}, 10000.0 + c.gapMs);
        EXPECT_NEAR (animation.animationTime - before, c.expectedSeconds, 1e-12) << "gap " << c.gapMs;
        EXPECT_EQ (animation.lastTickMs, 10000.0 + c.gapMs);
    }
}

TEST (StageAnimation, BeatEasesTowardsTheHostAndJumpsOnRelocation)
{
    StageAnimation animation ({});
    StageInputs in = playingWithAllParts();
    in.bpm = 120.0;

    in.positionBeats = 0.0;
    animation.tick (in, 0.0);
    // predicted 0 + 120 * (1/30) / 60 = 1/15, the host says 0: eased 15 % of the way back
    const double predicted = 1.0 / 15.0;
    EXPECT_NEAR (animation.beatPosition, predicted + 0.15 * (0.0 - predicted), 1e-12);

    in.positionBeats = 8.0; // a loop back or a relocation is taken at once
    animation.tick (in, 50.0);
    EXPECT_EQ (animation.beatPosition, 8.0);

    in.playing = false; // stopped: the beat stands still
    in.positionBeats = 0.0;
    animation.tick (in, 100.0);
    EXPECT_EQ (animation.beatPosition, 8.0);
    EXPECT_FLOAT_EQ (animation.displayBpm, 120.0f);
}

TEST (StageAnimation, EnergyTargetFollowsThePartsThatAreOn)
{
    struct Case
    {
        bool playing;
        std::array<float, 4> on;
        float target;
    };
    const Case cases[] = {
        { true, { 1, 1, 1, 1 }, 1.0f },
        { true, { 0, 0, 0, 0 }, 0.1f },
        { true, { 1, 0, 0, 0 }, 0.42f },
        { true, { 1, 1, 1, 0 }, 0.77f },
        { false, { 1, 1, 1, 1 }, 0.0f },
    };

    for (const auto& c : cases)
    {
        StageAnimation animation ({});
        StageInputs in;
        in.playing = c.playing;
        in.partOnValues = c.on;
        animation.tick (in, 0.0);
        EXPECT_FLOAT_EQ (animation.energyTarget, c.target);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (animation.partOn[i], c.on[i]);
    }
}

TEST (StageAnimation, EnergyRisesWithOnePointOneAndFallsWithOnePointEightSeconds)
{
    StageAnimation animation ({});
    StageInputs in = playingWithAllParts();
    in.partOnValues = { 1.0f, 1.0f, 0.0f, 0.0f }; // target 0.59

    animation.tick (in, 0.0);
    const float afterFirst = animation.energy;
    EXPECT_NEAR (afterFirst, 0.59 * (1.0 - std::exp (-(1.0 / 30.0) / 1.1)), 1e-6);

    // 1.1 s after the start: 63 % of the target
    double now = runFor (animation, in, 0.0, 1.1 - 1.0 / 30.0);
    EXPECT_NEAR (animation.energy / 0.59f, 1.0 - std::exp (-1.0), 1e-3);

    in.partOnValues = { 1, 1, 1, 1 };
    now = runFor (animation, in, now, 20.0);
    EXPECT_NEAR (animation.energy, 1.0f, 1e-4);

    // stopping: 1.8 s later 37 % is left
    in.playing = false;
    runFor (animation, in, now, 1.8);
    EXPECT_EQ (animation.energyTarget, 0.0f);
    EXPECT_NEAR (animation.energy, std::exp (-1.0), 1e-3);
}

TEST (StageAnimation, SeveralNotesBetweenTwoFramesMakeOneHit)
{
    for (const int notes : { 1, 2, 5 })
    {
        StageAnimation animation ({ 10, 10, 10, 10 });
        StageInputs in = playingWithAllParts();
        in.triggerCounts = { 10, 10, 10, 10 };
        animation.tick (in, 0.0);
        EXPECT_EQ (animation.pulses[1], 0.0f);

        in.triggerCounts[1] += notes;
        animation.tick (in, 0.0); // no time passes: the hit shows at full strength
        EXPECT_EQ (animation.pulses[1], 1.0f) << notes << " notes";
        EXPECT_EQ (animation.pulses[0], 0.0f);
        EXPECT_EQ (animation.lastTriggerCounts[1], 10 + notes);
    }
}

TEST (StageAnimation, HitsDecayWithTheTimeConstantOfTheirPart)
{
    const double decaySeconds[] = { 0.12, 0.11, 0.08, 0.28 };
    for (size_t part = 0; part < 4; ++part)
    {
        StageAnimation animation ({});
        StageInputs in = playingWithAllParts();
        animation.tick (in, 0.0);
        in.triggerCounts[part] = 1;
        animation.tick (in, 0.0);
        ASSERT_EQ (animation.pulses[part], 1.0f);

        const int steps = (int) std::lround (decaySeconds[part] * 100.0);
        for (int s = 1; s <= steps; ++s)
            animation.tick (in, s * 10.0);
        EXPECT_NEAR (animation.pulses[part], std::exp (-1.0), 1e-4) << "part " << part;
    }
}

TEST (StageAnimation, TriggerCounterThatWrapsStillRegisters)
{
    const int nearTop = std::numeric_limits<int>::max();
    StageAnimation animation ({ nearTop, 0, 0, 0 });
    StageInputs in = playingWithAllParts();
    in.triggerCounts = { nearTop, 0, 0, 0 };
    animation.tick (in, 0.0);
    EXPECT_EQ (animation.pulses[0], 0.0f);

    in.triggerCounts[0] = std::numeric_limits<int>::min(); // one more note, wrapped
    animation.tick (in, 0.0);
    EXPECT_EQ (animation.pulses[0], 1.0f);
}

TEST (StageAnimation, ChordChangeCrossFadesTheLightsOverThreeSecondsCalmAndAFractionFull)
{
    struct Case
    {
        float lights;
        double fadeSeconds;
    };
    for (const auto& c : { Case { 1.0f, 3.0 }, Case { 0.0f, 0.6 } })
    {
        StageAnimation animation ({});
        StageInputs in = playingWithAllParts();
        in.lightsValue = c.lights;
        animation.tick (in, 0.0);
        ASSERT_EQ (animation.scene, 0);

        in.currentChord = 1;
        animation.tick (in, 0.0);
        EXPECT_EQ (animation.scene, 1);
        EXPECT_EQ (animation.previousScene, 0);
        EXPECT_EQ (animation.sceneBlend, 0.0f);
        EXPECT_EQ (animation.primaryColour(), StageAnimation::sceneColours[0].primary);

        const double halfway = runFor (animation, in, 0.0, c.fadeSeconds / 2.0);
        EXPECT_NEAR (animation.sceneBlend, 0.5f, 1e-3) << "calm " << c.lights;

        runFor (animation, in, halfway, c.fadeSeconds / 2.0 + 0.1);
        EXPECT_EQ (animation.sceneBlend, 1.0f);
        EXPECT_EQ (animation.primaryColour(), StageAnimation::sceneColours[1].primary);
        EXPECT_EQ (animation.secondaryColour(), StageAnimation::sceneColours[1].secondary);
    }
}

TEST (StageAnimation, SceneIsChordSlotPlusProgressionModuloSix)
{
    struct Case
    {
        int chord;
        float progression;
        int scene;
    };
    const Case cases[] = { { 0, 0.0f, 0 }, { 3, 0.0f, 3 }, { 3, 2.0f, 5 }, { 3, 5.0f, 2 }, { 1, 5.9f, 0 } };
    for (const auto& c : cases)
    {
        StageAnimation animation ({});
        StageInputs in;
        in.currentChord = c.chord;
        in.chordsValue = c.progression;
        animation.tick (in, 0.0);
        EXPECT_EQ (animation.scene, c.scene) << c.chord << " + " << c.progression;
    }
}

TEST (StageAnimation, LightsAboveHalfMeanCalm)
{
    StageAnimation animation ({});
    StageInputs in;
    in.lightsValue = 1.0f;
    animation.tick (in, 0.0);
    EXPECT_TRUE (animation.calm);
    in.lightsValue = 0.0f;
    animation.tick (in, 10.0);
    EXPECT_FALSE (animation.calm);
}
} // namespace
} // namespace pelmora
