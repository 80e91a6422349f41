/*
 * Checks how GrooveEngine turns a host's beat position into scheduled notes. It covers where in a
 * block each note lands, how the loop wraps, that output does not depend on block size and repeats
 * exactly, and how stopping, resuming, odd positions and settings changes behave. Each test builds
 * an engine through makeEngine, drives render with one beat position per block, and then inspects
 * pendingNote, triggerCount, the voices and builtLoop. renderBlocks advances the position as a
 * host would, turning each block's samples into beats at the given tempo.
 */
#include "engine/GrooveEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace pelmora
{
namespace
{
// Both channels of a run of blocks laid end to end, so two runs can be compared sample for sample.
struct Rendered
{
    std::vector<float> left, right;
};

// Defaults are 48 kHz, 512-sample blocks and default settings; the mix is set before prepare and
// the settings after it.
std::unique_ptr<GrooveEngine> makeEngine (const GrooveSettings& settings = {}, double sampleRate = 48000.0, int blockSize = 512)
{
    auto engine = std::make_unique<GrooveEngine>();
    engine->setMix ({});
    engine->prepare (sampleRate, blockSize);
    engine->setSettings (settings);
    return engine;
}

// Renders `blocks` consecutive blocks of `blockSize` samples from `start`, as a host would.
Rendered renderBlocks (GrooveEngine& engine, int blocks, int blockSize, double start, double bpm, bool playing = true)
{
    Rendered out;
    out.left.resize ((size_t) (blocks * blockSize));
    out.right.resize (out.left.size());
    for (int b = 0; b < blocks; ++b)
    {
        // Block b starts b × blockSize samples in, converted to beats by bpm / 60 / sampleRate; at
        // 120 BPM and 48 kHz each 512-sample block advances 512 / 24000 ≈ 0.0213 beats.
        const double position = start + (double) b * blockSize * bpm / 60.0 / engine.getSampleRate();
        engine.render (out.left.data() + b * blockSize, out.right.data() + b * blockSize, blockSize, position, bpm, playing);
    }
    return out;
}

// Sum of the triggers of parts 0 to 3, used to show that no new note started.
int totalTriggers (const GrooveEngine& engine)
{
    int total = 0;
    for (int p = 0; p < 4; ++p)
        total += engine.triggerCount (p);
    return total;
}
} // namespace

TEST (Scheduler, NoteAtTheLoopStartLandsAtItsSampleInTheBlockThatWraps)
{
    auto engine = makeEngine();
    std::vector<float> l (512), r (512);
    engine->render (l.data(), r.data(), 512, 15.99, 120.0, true); // spb 24000: beat 16 is 240 samples in

    // The block runs from 15.99 past the 16-beat loop end, so the first pending note is the loop's
    // event 0 after the wrap back to position 0.
    ASSERT_GT (engine->pendingNoteCount(), 0);
    EXPECT_EQ (engine->pendingNote (0).offset, 240);
    EXPECT_EQ (engine->pendingNote (0).eventIndex, 0);
}

TEST (Scheduler, ANoteExactlyAtABlockStartBelongsToThatBlock)
{
    GrooveSettings kickOnly;
    kickOnly.partOn = { true, false, false, false };
    auto engine = makeEngine (kickOnly);
    std::vector<float> l (480), r (480);

    // At 100 BPM and 48 kHz a beat is 28800 samples; blocks of 480 meet beat 1 exactly at block 60.
    for (int b = 0; b < 60; ++b)
        engine->render (l.data(), r.data(), 480, b * 480 / 28800.0, 100.0, true);
    EXPECT_EQ (engine->triggerCount (0), 1) << "only the kick on beat 0 so far";

    // Beat 1.0 is exactly this block's start: its note is counted here at offset 0 and was not
    // taken by the previous block, which ended there.
    engine->render (l.data(), r.data(), 480, 1.0, 100.0, true);
    EXPECT_EQ (engine->triggerCount (0), 2);
    ASSERT_EQ (engine->pendingNoteCount(), 1);
    EXPECT_EQ (engine->pendingNote (0).offset, 0);
}

TEST (Scheduler, OnePassOfTheLoopTriggersEveryNoteOnce)
{
    auto engine = makeEngine();
    // 16 beats at 120 BPM and 48 kHz = 384000 samples = 750 blocks of 512.
    renderBlocks (*engine, 750, 512, 0.0, 120.0);
    EXPECT_EQ (engine->triggerCount (0), 16);
    EXPECT_EQ (engine->triggerCount (1), 8);
    EXPECT_EQ (engine->triggerCount (2), 16);
    EXPECT_EQ (engine->triggerCount (3), 72);
    // The pass ends in the fourth bar (beats 12 to 16), whose chord slot is 3.
    EXPECT_EQ (engine->currentChord(), 3);
}

TEST (Scheduler, ALoopThatWrapsInsideABlockPlaysTheEndAndTheStart)
{
    GrooveSettings s;
    s.bars = 1;
    auto engine = makeEngine (s);
    std::vector<float> l (4096), r (4096);
    // One block of 64 samples at 400 BPM (the fastest clock) covering the loop end.
    engine->render (l.data(), r.data(), 64, 3.999, 400.0, true);
    // With one bar the loop is 4 beats; at 400 BPM a beat is 7200 samples, so the block wraps
    // 0.001 × 7200 ≈ 7 samples in and event 0 of the next pass is pending.
    ASSERT_GE (engine->pendingNoteCount(), 1);
    EXPECT_EQ (engine->pendingNote (0).eventIndex, 0);
}

// Four 4096-sample blocks cover the same 16384 samples as 32 blocks of 512, and both output and
// trigger counts must match exactly, so where block boundaries fall must not change scheduling.
TEST (Scheduler, ChunkedRenderEqualsSeparateBlocks)
{
    auto whole = makeEngine();
    auto pieces = makeEngine();

    const double bpm = 124.0;
    std::vector<float> l (4096 * 4), r (4096 * 4);
    for (int b = 0; b < 4; ++b)
        whole->render (l.data() + b * 4096, r.data() + b * 4096, 4096, b * 4096 * bpm / 60.0 / 48000.0, bpm, true);

    const auto expected = renderBlocks (*pieces, 32, 512, 0.0, bpm);
    EXPECT_EQ (l, expected.left);
    EXPECT_EQ (r, expected.right);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ (whole->triggerCount (p), pieces->triggerCount (p));
}

// Two fresh engines with equal settings must match bit for bit over 200 blocks.
TEST (Scheduler, SameSettingsRenderBitIdentically)
{
    auto a = makeEngine();
    auto b = makeEngine();
    const auto ra = renderBlocks (*a, 200, 512, 0.0, 124.0);
    const auto rb = renderBlocks (*b, 200, 512, 0.0, 124.0);
    EXPECT_EQ (ra.left, rb.left);
    EXPECT_EQ (ra.right, rb.right);
}

TEST (Scheduler, StoppingReleasesStabsFadesHatsAndStartsNothing)
{
    GrooveSettings s;
    s.pattern[3] = 4; // Long chords: a whole bar each
    s.pattern[2] = 0; // open hats
    auto engine = makeEngine (s);
    renderBlocks (*engine, 60, 512, 0.0, 120.0); // into the first offbeat open hat

    bool anyStab = false;
    for (int i = 0; i < GrooveEngine::numStabVoices; ++i)
        anyStab = anyStab || engine->stabVoice (i).active;
    ASSERT_TRUE (anyStab) << "a long chord is sounding when the transport stops";
    const int before = totalTriggers (*engine);

    std::vector<float> l (512), r (512);
    // The stopped block: with playing false nothing may be left pending, each sounding stab needs
    // a release point and each sounding hat a fade.
    engine->render (l.data(), r.data(), 512, 0.64, 120.0, false);

    EXPECT_EQ (engine->pendingNoteCount(), 0);
    for (int i = 0; i < GrooveEngine::numStabVoices; ++i)
        if (engine->stabVoice (i).active)
        {
            EXPECT_GE (engine->stabVoice (i).releaseAt, 0);
        }
    for (int i = 0; i < GrooveEngine::numHatVoices; ++i)
        if (engine->hatVoice (i).active)
        {
            EXPECT_GE (engine->hatVoice (i).fadeLeft, 0);
        }

    // A hundred further stopped blocks must start no note at all.
    renderBlocks (*engine, 100, 512, 0.7, 120.0, false);
    EXPECT_EQ (totalTriggers (*engine), before);
}

TEST (Scheduler, ResumingAtAnyPositionSchedulesFromThere)
{
    GrooveSettings kickOnly;
    kickOnly.partOn = { true, false, false, false };
    auto engine = makeEngine (kickOnly);
    std::vector<float> l (512), r (512);
    engine->render (l.data(), r.data(), 512, 7.995, 120.0, true); // kick on beat 8 at 0.005 × 24000 = 120
    // Only the kick is on, so exactly one note falls inside the block.
    ASSERT_EQ (engine->pendingNoteCount(), 1);
    EXPECT_EQ (engine->pendingNote (0).offset, 120);
}

TEST (Scheduler, NegativeAndPathologicalPositionsStayFiniteAndTerminate)
{
    auto engine = makeEngine();
    std::vector<float> l (512), r (512);
    // Every position, NaN and infinity included, must return and leave a block of finite samples.
    for (double position : { -0.5, -1.0e6, 1.0e12, 1.0e20, -1.0e300, std::nan (""), std::numeric_limits<double>::infinity() })
    {
        engine->render (l.data(), r.data(), 512, position, 124.0, true);
        for (size_t i = 0; i < l.size(); ++i)
            ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i])) << "position " << position;
    }
    // -0.5 in a 16-beat loop is beat 15.5: the loop's last offbeat notes.
    engine = makeEngine();
    engine->render (l.data(), r.data(), 512, -0.5, 120.0, true);
    ASSERT_GT (engine->pendingNoteCount(), 0);
    // The note on beat 15.5 falls exactly at the block start, so its offset is 0.
    EXPECT_EQ (engine->pendingNote (0).offset, 0);
}

TEST (Scheduler, ChangingOnlyALevelDoesNotRebuildTheLoop)
{
    auto engine = makeEngine();
    GrooveSettings louder;
    louder.levelDb[0] = 6.0f;
    // The level is left out of the comparison the engine makes, so this counts as no change and
    // currentSettings keeps the old level of 0 dB.
    engine->setSettings (louder);
    EXPECT_FLOAT_EQ (engine->currentSettings().levelDb[0], 0.0f) << "equal settings are not copied";

    GrooveSettings twoBars;
    twoBars.bars = 2;
    // A change of bars does rebuild: 2 bars of 4 beats give an 8-beat loop.
    engine->setSettings (twoBars);
    EXPECT_DOUBLE_EQ (engine->builtLoop().lengthBeats, 8.0);
}

TEST (Scheduler, NaNSwingAlwaysRebuilds)
{
    GrooveSettings s;
    s.swing = std::nanf ("");
    // NaN makes the settings unequal even to themselves, so setSettings always sees a change and
    // builds the loop.
    EXPECT_FALSE (s == s);
    auto engine = makeEngine (s);
    EXPECT_GT (engine->builtLoop().count, 0);
}

TEST (Scheduler, StabsPublishTheChordSlotOfTheirBar)
{
    auto engine = makeEngine();
    std::vector<float> l (512), r (512);
    // The bar is floor(beat / 4) within the 16-beat loop: 8.49 is bar 2, 12.49 is bar 3, 0.49 is
    // bar 0, and 20.49 wraps to 4.49, which is bar 1.
    for (const auto& [beat, slot] : { std::pair { 8.49, 2 }, std::pair { 12.49, 3 }, std::pair { 0.49, 0 }, std::pair { 20.49, 1 } })
    {
        engine->render (l.data(), r.data(), 512, beat, 120.0, true);
        EXPECT_EQ (engine->currentChord(), slot) << "beat " << beat;
    }
}

TEST (Scheduler, PrepareKeepsTheLoopAndClearsCounts)
{
    auto engine = makeEngine();
    renderBlocks (*engine, 100, 512, 0.0, 124.0);
    EXPECT_GT (totalTriggers (*engine), 0);
    engine->prepare (44100.0, 32); // a block size below 64 still gets 64
    EXPECT_EQ (engine->getMaxBlockSize(), 64);
    EXPECT_EQ (totalTriggers (*engine), 0);
    // The loop built before prepare survives it: the 16 + 8 + 16 + 72 = 112 events of one default
    // pass.
    EXPECT_EQ (engine->builtLoop().count, 112);
}
} // namespace pelmora
