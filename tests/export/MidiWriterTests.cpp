#include "FileParsers.h"
#include "TestFolder.h"

#include "export/ExportNaming.h"
#include "export/MidiWriter.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
using test::MidiEvent;
using test::MidiTrack;
using test::SmfFile;
using test::TestFolder;

// Builds, writes and parses back the file's bytes.
SmfFile writtenMidi (const GrooveSettings& settings, double bpm)
{
    TestFolder folder;
    const auto file = folder / "loop.mid";
    EXPECT_TRUE (writeMidi (file, buildMidi (settings, bpm)));
    auto smf = test::readSmf (test::bytesOf (file));
    EXPECT_TRUE (smf.valid);
    return smf;
}

std::vector<MidiEvent> noteOns (const MidiTrack& track)
{
    std::vector<MidiEvent> ons;
    for (const auto& e : track.events)
        if (e.isNoteOn())
            ons.push_back (e);
    return ons;
}

int tempoOf (const MidiTrack& track)
{
    for (const auto& e : track.events)
        if (e.isMeta (0x51) && e.data.size() == 3)
            return (e.data[0] << 16) | (e.data[1] << 8) | e.data[2];
    return -1;
}

int lastTick (const MidiTrack& track)
{
    int last = 0;
    for (const auto& e : track.events)
        last = std::max (last, e.tick);
    return last;
}

TEST (MidiWriter, DefaultLoopAt124HasATempoTrackAndFourPartTracksEndingAtTheLoopEnd)
{
    const auto smf = writtenMidi (GrooveSettings(), 124.0);
    EXPECT_EQ (smf.format, 1);
    EXPECT_EQ (smf.division, 960);
    EXPECT_EQ (smf.declaredTracks, 5);
    ASSERT_EQ (smf.tracks.size(), 5u);

    const auto& tempo = smf.tracks[0];
    EXPECT_EQ (tempo.name(), "TWK Pelmora");
    EXPECT_EQ (tempoOf (tempo), 483871);
    ASSERT_GE (tempo.events.size(), 4u);
    EXPECT_TRUE (tempo.events[0].isMeta (3));
    EXPECT_TRUE (tempo.events[1].isMeta (0x51));
    EXPECT_TRUE (tempo.events[2].isMeta (0x58));
    EXPECT_EQ (tempo.events[2].data[0], 4); // 4/4: numerator, then the denominator as a power of two
    EXPECT_EQ (tempo.events[2].data[1], 2);
    EXPECT_EQ (noteOns (tempo).size(), 0u);

    const char* names[] = { "Kick", "Clap", "Hats", "Stabs" };
    const size_t notes[] = { 16, 8, 16, 72 };
    for (size_t t = 0; t < 5; ++t)
    {
        EXPECT_EQ (smf.tracks[t].endOfTrackTick(), 15360) << "track " << t;
        EXPECT_EQ (lastTick (smf.tracks[t]), 15360) << "track " << t;
        if (t > 0)
        {
            EXPECT_EQ (smf.tracks[t].name(), juce::String (names[t - 1]));
            EXPECT_EQ (noteOns (smf.tracks[t]).size(), notes[t - 1]) << names[t - 1];
        }
    }
}

TEST (MidiWriter, AOneBarLoopEndsEveryTrackAt3840)
{
    GrooveSettings settings;
    settings.bars = 1;
    const auto smf = writtenMidi (settings, 124.0);
    ASSERT_EQ (smf.tracks.size(), 5u);
    for (const auto& track : smf.tracks)
        EXPECT_EQ (track.endOfTrackTick(), 3840);
}

TEST (MidiWriter, KickOnTheDownbeatIsNote36OnChannel10ForA32ndNote)
{
    const auto smf = writtenMidi (GrooveSettings(), 124.0);
    ASSERT_GE (smf.tracks.size(), 2u);
    const auto& kick = smf.tracks[1];

    const auto on = std::find_if (kick.events.begin(), kick.events.end(), [] (const MidiEvent& e) { return e.isNoteOn(); });
    ASSERT_NE (on, kick.events.end());
    EXPECT_EQ (on->tick, 0);
    EXPECT_EQ (on->note(), 36);
    EXPECT_EQ (on->channel(), 10);
    EXPECT_EQ (on->velocity(), 127);

    const auto off = std::find_if (on + 1, kick.events.end(), [] (const MidiEvent& e) { return e.isNoteOff() && e.note() == 36; });
    ASSERT_NE (off, kick.events.end());
    EXPECT_EQ (off->tick, 120);
    EXPECT_EQ (off->channel(), 10);
    EXPECT_EQ (off->status & 0xF0, 0x80);
    EXPECT_EQ (off->velocity(), 0);
}

TEST (MidiWriter, SwungOddSixteenthsStart12TicksLate)
{
    GrooveSettings settings;
    settings.pattern[2] = 1; // "16ths + open": g c O c ...
    const auto smf = writtenMidi (settings, 124.0);
    ASSERT_GE (smf.tracks.size(), 4u);
    const auto hats = noteOns (smf.tracks[3]);
    ASSERT_GE (hats.size(), 4u);

    struct Expected { int tick, note, velocity; };
    const Expected expected[] = { { 0, 42, 64 }, { 252, 42, 108 }, { 480, 46, 114 }, { 732, 42, 108 } };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (hats[i].tick, expected[i].tick) << "step " << i;
        EXPECT_EQ (hats[i].note(), expected[i].note) << "step " << i;
        EXPECT_EQ (hats[i].velocity(), expected[i].velocity) << "step " << i;
        EXPECT_EQ (hats[i].channel(), 10);
    }
}

TEST (MidiWriter, VelocitiesFollowTheHitsAndStabsPlayOnChannel1)
{
    GrooveSettings settings;
    settings.pattern = { 1, 3, 0, 3 }; // kick pickup, clap fill, stabs pumping 8ths
    settings.bars = 2;
    const auto smf = writtenMidi (settings, 124.0);
    ASSERT_EQ (smf.tracks.size(), 5u);

    auto velocityAtStep = [] (const MidiTrack& track, int step) {
        for (const auto& e : noteOns (track))
            if (e.tick == step * 240 || e.tick == step * 240 + 12)
                return e.velocity();
        return -1;
    };

    EXPECT_EQ (velocityAtStep (smf.tracks[1], 30), 91);  // kick 'o'
    EXPECT_EQ (velocityAtStep (smf.tracks[2], 30), 89);  // clap fill 'o'
    EXPECT_EQ (velocityAtStep (smf.tracks[2], 4), 127);  // clap 'x'
    EXPECT_EQ (velocityAtStep (smf.tracks[4], 0), 121);  // stab on the bar's first step
    EXPECT_EQ (velocityAtStep (smf.tracks[4], 2), 112);  // stab on the third sixteenth of a beat
    EXPECT_EQ (velocityAtStep (smf.tracks[4], 4), 102);  // any other stab

    for (const auto& e : smf.tracks[4].events)
    {
        if (e.isNoteOn() || e.isNoteOff())
        {
            EXPECT_EQ (e.channel(), 1);
        }
    }
}

// Notes never reach past the loop end: a stab that would is cut exactly at it.
TEST (MidiWriter, NoNoteEndsAfterTheLoopEnd)
{
    struct Case { int bars; int stabPattern; int hatPattern; float swing; int loopEnd; bool stabEndsAtLoopEnd; };
    const Case cases[] = {
        { 2, 1, 0, 0.15f, 7680, true },   // "Chicago": the swung stab on step 31 is cut at the end
        { 1, 4, 1, 1.0f, 3840, false },   // "Long chords", full swing on 16th hats
        { 4, 2, 3, 0.5f, 15360, false },  // "Deep sync"
    };

    for (const auto& c : cases)
    {
        GrooveSettings settings;
        settings.bars = c.bars;
        settings.pattern[3] = c.stabPattern;
        settings.pattern[2] = c.hatPattern;
        settings.swing = c.swing;
        const auto smf = writtenMidi (settings, 124.0);
        ASSERT_EQ (smf.tracks.size(), 5u);

        for (const auto& track : smf.tracks)
            EXPECT_LE (lastTick (track), c.loopEnd) << track.name() << ", " << c.bars << " bars";

        bool endsAtLoopEnd = false;
        for (const auto& e : smf.tracks[4].events)
            endsAtLoopEnd = endsAtLoopEnd || (e.isNoteOff() && e.tick == c.loopEnd);
        EXPECT_EQ (endsAtLoopEnd, c.stabEndsAtLoopEnd) << c.bars << " bars";
    }
}

TEST (MidiWriter, EveryNoteOnHasItsNoteOffLaterOnTheSameChannel)
{
    GrooveSettings settings;
    settings.pattern = { 2, 1, 1, 5 };
    const auto smf = writtenMidi (settings, 124.0);

    for (const auto& track : smf.tracks)
    {
        int sounding[16][128] = {};
        for (const auto& e : track.events)
        {
            if (e.isNoteOn())
            {
                EXPECT_EQ (sounding[e.channel() - 1][e.note()], 0) << track.name() << " note " << e.note() << " at " << e.tick;
                ++sounding[e.channel() - 1][e.note()];
            }
            else if (e.isNoteOff())
            {
                EXPECT_EQ (sounding[e.channel() - 1][e.note()], 1) << track.name() << " note " << e.note() << " at " << e.tick;
                --sounding[e.channel() - 1][e.note()];
            }
        }
        for (auto& channel : sounding)
            for (int count : channel)
                EXPECT_EQ (count, 0) << track.name();
    }
}

TEST (MidiWriter, APartThatIsOffGetsNoTrackButASoloedPartAlwaysDoes)
{
    GrooveSettings settings;
    settings.partOn[1] = false;
    settings.partOn[2] = false;

    const auto loop = writtenMidi (settings, 124.0);
    ASSERT_EQ (loop.tracks.size(), 3u);
    EXPECT_EQ (loop.tracks[1].name(), "Kick");
    EXPECT_EQ (loop.tracks[2].name(), "Stabs");

    const auto hatsOnly = writtenMidi (soloCopy (settings, 3), 124.0);
    ASSERT_EQ (hatsOnly.tracks.size(), 2u);
    EXPECT_EQ (hatsOnly.tracks[1].name(), "Hats");
    const auto hats = noteOns (hatsOnly.tracks[1]);
    EXPECT_EQ (hats.size(), 16u);
    for (const auto& e : hats)
    {
        EXPECT_EQ (e.note(), 46);
        EXPECT_EQ (e.channel(), 10);
    }
}

TEST (MidiWriter, IdenticalInputGivesByteIdenticalFiles)
{
    TestFolder folder;
    GrooveSettings settings;
    settings.pattern = { 3, 2, 2, 1 };
    settings.chords = 3;
    settings.key = 2;
    settings.swing = 0.37f;

    ASSERT_TRUE (writeMidi (folder / "a.mid", buildMidi (settings, 133.0)));
    ASSERT_TRUE (writeMidi (folder / "b.mid", buildMidi (settings, 133.0)));
    ASSERT_TRUE (writeMidi (folder / "c.mid", buildMidi (settings, 134.0)));
    EXPECT_EQ (test::bytesOf (folder / "a.mid"), test::bytesOf (folder / "b.mid"));
    EXPECT_NE (test::bytesOf (folder / "a.mid"), test::bytesOf (folder / "c.mid"));
}

TEST (MidiWriter, AnUnwritableTargetGivesFalseWithoutThrowing)
{
    TestFolder folder;
    const auto midi = buildMidi (GrooveSettings(), 124.0);
    const auto aFolder = folder / "is a folder.mid";
    aFolder.createDirectory();
    aFolder.getChildFile ("inside").replaceWithText ("keeps the folder non-empty");

    for (const auto& target : { folder.unwritable ("loop.mid"), aFolder, juce::File() })
    {
        bool written = true;
        EXPECT_NO_THROW (written = writeMidi (target, midi)) << target.getFullPathName();
        EXPECT_FALSE (written) << target.getFullPathName();
    }
}

TEST (MidiWriter, ReplacesAnOlderLongerFile)
{
    TestFolder folder;
    const auto file = folder / "loop.mid";
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("x", 100000)));
    ASSERT_TRUE (writeMidi (file, buildMidi (GrooveSettings(), 124.0)));
    EXPECT_TRUE (test::readSmf (test::bytesOf (file)).valid);
}
} // namespace
} // namespace pelmora
