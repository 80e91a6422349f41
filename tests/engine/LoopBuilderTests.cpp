#include "engine/LoopBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pelmora
{
namespace
{
LoopEvents build (const GrooveSettings& s)
{
    LoopEvents loop;
    buildLoop (s, loop);
    return loop;
}

std::vector<NoteEvent> notesOf (const LoopEvents& loop, int part)
{
    std::vector<NoteEvent> notes;
    for (int i = 0; i < loop.count; ++i)
        if (loop.events[(size_t) i].part == part)
            notes.push_back (loop.events[(size_t) i]);
    return notes;
}

std::vector<int> chordAt (const LoopEvents& loop, double beat)
{
    std::vector<int> notes;
    for (const auto& e : notesOf (loop, 3))
        if (std::abs (e.startBeat - beat) < 1e-9)
            notes.push_back (e.note);
    return notes;
}

std::vector<int> asVector (const ChordNotes& chord)
{
    return { chord.notes.begin(), chord.notes.begin() + chord.count };
}
} // namespace

TEST (LoopBuilder, DefaultSettingsBuildTheDefaultGroove)
{
    const auto loop = build ({});

    EXPECT_DOUBLE_EQ (loop.lengthBeats, 16.0);
    EXPECT_EQ (notesOf (loop, 0).size(), 16u);
    EXPECT_EQ (notesOf (loop, 1).size(), 8u);
    EXPECT_EQ (notesOf (loop, 3).size(), 72u);

    const auto hats = notesOf (loop, 2);
    ASSERT_EQ (hats.size(), 16u);
    for (const auto& hat : hats)
    {
        EXPECT_EQ (hat.note, 46);
        EXPECT_DOUBLE_EQ (hat.lengthBeats, 0.5);
        EXPECT_FLOAT_EQ (hat.velocity, 0.9f);
    }

    // Offbeat stabs: step 2 of each beat, one chord per bar of the progression.
    EXPECT_EQ (chordAt (loop, 0.5), (std::vector<int> { 57, 60, 64, 67, 71 }));
    EXPECT_EQ (chordAt (loop, 4.5), (std::vector<int> { 57, 60, 64, 67, 71 }));
    EXPECT_EQ (chordAt (loop, 8.5), (std::vector<int> { 65, 69, 72, 76 }));
    EXPECT_EQ (chordAt (loop, 12.5), (std::vector<int> { 55, 59, 62, 64 }));
}

TEST (LoopBuilder, EventsAreInStartOrderAndIndexedByPosition)
{
    GrooveSettings s;
    s.pattern = { 2, 3, 1, 1 };
    const auto loop = build (s);

    ASSERT_GT (loop.count, 0);
    for (int i = 0; i < loop.count; ++i)
    {
        EXPECT_EQ (loop.events[(size_t) i].index, i);
        if (i > 0)
        {
            EXPECT_LE (loop.events[(size_t) i - 1].startBeat, loop.events[(size_t) i].startBeat);
        }
        EXPECT_GE (loop.events[(size_t) i].startBeat, 0.0);
        EXPECT_LT (loop.events[(size_t) i].startBeat, loop.lengthBeats);
    }
}

TEST (LoopBuilder, LoopLengthFollowsBars)
{
    struct Case
    {
        int bars;
        double length;
        int kicks;
    };
    for (const auto& c : { Case { 1, 4.0, 4 }, Case { 2, 8.0, 8 }, Case { 3, 16.0, 16 },
                           Case { 4, 16.0, 16 }, Case { 0, 4.0, 4 }, Case { 9, 16.0, 16 } })
    {
        GrooveSettings s;
        s.bars = c.bars;
        const auto loop = build (s);
        EXPECT_DOUBLE_EQ (loop.lengthBeats, c.length) << "bars " << c.bars;
        EXPECT_EQ ((int) notesOf (loop, 0).size(), c.kicks) << "bars " << c.bars;
    }
}

TEST (LoopBuilder, OneBarLoopUsesFirstHalfOfPatternsAndFirstChord)
{
    GrooveSettings s;
    s.bars = 1;
    s.pattern = { 1, 1, 0, 0 }; // "Four + pickup" has its pickup in bar 2 only; ghost claps sit in both halves
    const auto loop = build (s);

    for (const auto& kick : notesOf (loop, 0))
        EXPECT_FLOAT_EQ (kick.velocity, 1.0f);
    EXPECT_EQ (notesOf (loop, 1).size(), 3u); // steps 4, 12 and the ghost at 14

    for (const auto& stab : notesOf (loop, 3))
        EXPECT_LT (stab.startBeat, 4.0);
    EXPECT_EQ (chordAt (loop, 2.5), (std::vector<int> { 57, 60, 64, 67, 71 }));
}

TEST (LoopBuilder, SwingDelaysOddSixteenthsByAThirdOfAStepAtMost)
{
    struct Case
    {
        float swing;
        double oddStepOffset;
    };
    for (const auto& c : { Case { 0.0f, 0.0 }, Case { 1.0f, 1.0 / 12.0 }, Case { 1.5f, 1.0 / 12.0 },
                           Case { -0.2f, 0.0 }, Case { 0.15f, 0.15 / 12.0 } })
    {
        GrooveSettings s;
        s.swing = c.swing;
        s.pattern = { 0, 0, 3, 3 }; // Tight 8ths: hats on even steps only; Pumping 8ths stabs likewise
        s.partOn = { false, false, true, false };
        auto loop = build (s);
        for (const auto& hat : notesOf (loop, 2))
            EXPECT_DOUBLE_EQ (hat.startBeat, std::round (hat.startBeat * 2.0) / 2.0) << "even steps never swing";

        s.pattern[2] = 1; // 16ths + open: every step
        loop = build (s);
        const auto hats = notesOf (loop, 2);
        ASSERT_EQ (hats.size(), 64u);
        EXPECT_NEAR (hats[1].startBeat, 0.25 + c.oddStepOffset, 1e-6) << "swing " << c.swing;
        EXPECT_DOUBLE_EQ (hats[2].startBeat, 0.5);
    }
}

TEST (LoopBuilder, PatternCharactersGiveVelocitiesAndNotes)
{
    GrooveSettings s;
    s.partOn = { true, true, true, false };
    s.pattern = { 2, 3, 1, 0 }; // Shuffle kick, 2 & 4 + fill, 16ths + open
    const auto loop = build (s);

    const auto kicks = notesOf (loop, 0);
    ASSERT_EQ (kicks.size(), 22u);              // 11 per two bars
    EXPECT_FLOAT_EQ (kicks[3].velocity, 0.72f); // the 'o' on step 11
    EXPECT_NEAR (kicks[3].startBeat, 11 * 0.25 + 0.15 / 12.0, 1e-8);
    for (const auto& k : kicks)
        EXPECT_EQ (k.note, 36);

    const auto claps = notesOf (loop, 1);
    ASSERT_EQ (claps.size(), 12u);
    EXPECT_FLOAT_EQ (claps[4].velocity, 0.7f); // fill 'o' on step 30
    EXPECT_EQ (claps[4].note, 39);

    const auto hats = notesOf (loop, 2);
    EXPECT_EQ (hats[0].note, 42);
    EXPECT_FLOAT_EQ (hats[0].velocity, 0.5f);  // 'g'
    EXPECT_FLOAT_EQ (hats[1].velocity, 0.85f); // 'c'
    EXPECT_EQ (hats[2].note, 46);              // 'O'
}

TEST (LoopBuilder, HalfTimeKickSteps)
{
    GrooveSettings s;
    s.pattern[0] = 3;
    s.bars = 2;
    s.swing = 0.0f;
    std::vector<double> starts;
    for (const auto& k : notesOf (build (s), 0))
        starts.push_back (k.startBeat);
    EXPECT_EQ (starts, (std::vector<double> { 0.0, 2.0, 4.0, 6.0, 7.0 }));
}

TEST (LoopBuilder, StabsNeverReachPastTheLoopEnd)
{
    GrooveSettings s;
    s.bars = 2;
    s.pattern[3] = 1; // Chicago: its last '2' sits on step 31
    s.partOn = { false, false, false, true };
    const auto loop = build (s);
    const auto& last = loop.events[(size_t) loop.count - 1];
    EXPECT_NEAR (last.startBeat, 31 * 0.25 + 0.15 / 12.0, 1e-9);
    EXPECT_DOUBLE_EQ (last.lengthBeats, 0.25);

    s.pattern[3] = 4; // Long chords: 'f' is 15 steps from the downbeat
    for (const auto& e : notesOf (build (s), 3))
        EXPECT_DOUBLE_EQ (e.lengthBeats, 3.75);
}

TEST (LoopBuilder, StabVelocitiesByPositionInTheBar)
{
    GrooveSettings s;
    s.pattern[3] = 3; // Pumping 8ths: every even step
    const auto stabs = notesOf (build (s), 3);
    EXPECT_FLOAT_EQ (stabs.front().velocity, 0.95f); // step 0
    EXPECT_FLOAT_EQ (stabs[5].velocity, 0.88f);      // step 2
    EXPECT_FLOAT_EQ (stabs[10].velocity, 0.8f);      // step 4
}

TEST (LoopBuilder, OutOfRangeIndicesAreClamped)
{
    GrooveSettings low;
    low.pattern = { -5, -1, -2, -9 };
    low.chords = -3;
    low.key = -4;
    GrooveSettings zero;
    zero.pattern = { 0, 0, 0, 0 };
    zero.chords = 0;
    zero.key = 0;

    GrooveSettings high;
    high.pattern = { 40, 4, 99, 6 };
    high.chords = 17;
    high.key = 12;
    GrooveSettings top;
    top.pattern = { 3, 3, 3, 5 };
    top.chords = 5;
    top.key = 11;

    for (const auto& [a, b] : { std::pair { low, zero }, std::pair { high, top } })
    {
        const auto la = build (a);
        const auto lb = build (b);
        ASSERT_EQ (la.count, lb.count);
        for (int i = 0; i < la.count; ++i)
        {
            EXPECT_EQ (la.events[(size_t) i].note, lb.events[(size_t) i].note);
            EXPECT_DOUBLE_EQ (la.events[(size_t) i].startBeat, lb.events[(size_t) i].startBeat);
        }
    }
}

TEST (LoopBuilder, SwitchedOffPartsMakeNoNotes)
{
    GrooveSettings s;
    s.partOn = { false, true, false, false };
    const auto loop = build (s);
    EXPECT_EQ (loop.count, 8);
    EXPECT_TRUE (notesOf (loop, 0).empty());

    s.partOn = { false, false, false, false };
    EXPECT_EQ (build (s).count, 0);
}

TEST (ChordBuilder, EveryProgressionInTheDefaultKey)
{
    const std::vector<std::vector<int>> expected[6] = {
        { { 57, 60, 64, 67, 71 }, { 57, 60, 64, 67, 71 }, { 65, 69, 72, 76 }, { 55, 59, 62, 64 } },
        { { 57, 60, 64, 67 }, { 62, 65, 69, 72 }, { 64, 67, 71, 74 }, { 57, 60, 64, 67 } },
        { { 57, 60, 64, 67, 71 }, { 53, 57, 60, 64, 67 }, { 60, 64, 67, 71 }, { 55, 59, 62, 64 } },
        { { 62, 65, 69, 72, 76 }, { 64, 67, 71, 74 }, { 57, 60, 64, 67, 71 }, { 57, 60, 64, 67, 71 } },
        { { 57, 60, 67, 71, 74 }, { 57, 60, 67, 71, 74 }, { 57, 60, 67, 71, 74 }, { 57, 60, 67, 71, 74 } },
        { { 65, 69, 72, 76 }, { 55, 59, 62, 69 }, { 57, 60, 64, 67 }, { 57, 60, 64, 67, 71 } },
    };

    for (int progression = 0; progression < 6; ++progression)
    {
        GrooveSettings s;
        s.chords = progression;
        for (int bar = 0; bar < 4; ++bar)
            EXPECT_EQ (asVector (chordNotes (s, bar)), expected[progression][(size_t) bar])
                << "progression " << progression << " bar " << bar;
    }
}

TEST (ChordBuilder, VoicingKeepsTheMeanAroundMiddleC)
{
    struct Case
    {
        int key;
        std::vector<int> notes;
    };
    for (const auto& c : { Case { 0, { 60, 63, 67, 70, 74 } }, Case { 4, { 64, 67, 71, 74, 78 } },
                           Case { 5, { 53, 56, 60, 63, 67 } } })
    {
        GrooveSettings s;
        s.key = c.key;
        EXPECT_EQ (asVector (chordNotes (s, 0)), c.notes) << "key " << c.key;
    }

    for (int key = 0; key < 12; ++key)
        for (int progression = 0; progression < 6; ++progression)
            for (int bar = 0; bar < 4; ++bar)
            {
                GrooveSettings s;
                s.key = key;
                s.chords = progression;
                const auto chord = chordNotes (s, bar);
                double mean = 0.0;
                for (int i = 0; i < chord.count; ++i)
                    mean += chord.notes[(size_t) i];
                mean /= chord.count;
                EXPECT_GE (mean, 59.0);
                EXPECT_LT (mean, 71.0);
            }
}

TEST (ChordBuilder, BarsWrapIntoFourSlotsAndNegativeBarsStayInRange)
{
    GrooveSettings s;
    EXPECT_EQ (asVector (chordNotes (s, 6)), asVector (chordNotes (s, 2)));
    EXPECT_EQ (asVector (chordNotes (s, -1)), asVector (chordNotes (s, 3)));
    const auto chord = chordNotes (s, 2);
    EXPECT_EQ (chord.notes[4], 0); // slots past the count hold 0
}
} // namespace pelmora
