#include "FileParsers.h"
#include "TestFolder.h"

#include "export/ExportNaming.h"
#include "export/MidiWriter.h"
#include "engine/LoopBuilder.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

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

    struct Expected
    {
        int tick, note, velocity;
    };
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

    EXPECT_EQ (velocityAtStep (smf.tracks[1], 30), 91); // kick 'o'
    EXPECT_EQ (velocityAtStep (smf.tracks[2], 30), 89); // clap fill 'o'
    EXPECT_EQ (velocityAtStep (smf.tracks[2], 4), 127); // clap 'x'
    EXPECT_EQ (velocityAtStep (smf.tracks[4], 0), 121); // stab on the bar's first step
    EXPECT_EQ (velocityAtStep (smf.tracks[4], 2), 112); // stab on the third sixteenth of a beat
    EXPECT_EQ (velocityAtStep (smf.tracks[4], 4), 102); // any other stab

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
    struct Case
    {
        int bars;
        int stabPattern;
        int hatPattern;
        float swing;
        int loopEnd;
        bool stabEndsAtLoopEnd;
    };
    const Case cases[] = {
        { 2, 1, 0, 0.15f, 7680, true },  // "Chicago": the swung stab on step 31 is cut at the end
        { 1, 4, 1, 1.0f, 3840, false },  // "Long chords", full swing on 16th hats
        { 4, 2, 3, 0.5f, 15360, false }, // "Deep sync"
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

// A note as a DAW reads it from the file: each note-off ends the oldest sounding note
// of its pitch on its channel.
struct PairedNote
{
    int channel, note, on, off;
};

struct DawReading
{
    std::vector<PairedNote> notes;
    std::vector<juce::String> faults; // what a DAW could not pair
};

DawReading readAsADaw (const MidiTrack& track)
{
    DawReading reading;
    std::map<std::pair<int, int>, std::deque<size_t>> sounding; // (channel, note) -> indices into notes
    const int end = track.endOfTrackTick();

    for (const auto& e : track.events)
    {
        const auto key = std::make_pair (e.channel(), e.note());
        if (e.isNoteOn())
        {
            if (! sounding[key].empty())
                reading.faults.push_back ("note " + juce::String (e.note()) + " starts again at " + juce::String (e.tick) + " while it sounds");
            sounding[key].push_back (reading.notes.size());
            reading.notes.push_back ({ e.channel(), e.note(), e.tick, -1 });
        }
        else if (e.isNoteOff())
        {
            if (sounding[key].empty())
            {
                reading.faults.push_back ("note-off " + juce::String (e.note()) + " at " + juce::String (e.tick) + " ends nothing");
                continue;
            }
            reading.notes[sounding[key].front()].off = e.tick;
            sounding[key].pop_front();
        }
    }

    for (const auto& n : reading.notes)
        if (n.off < 0 || n.off > end)
            reading.faults.push_back ("note " + juce::String (n.note) + " from " + juce::String (n.on) + " is not ended by " + juce::String (end));
    return reading;
}

juce::MemoryBlock midiBytes (const GrooveSettings& settings, double bpm)
{
    juce::MemoryOutputStream stream;
    EXPECT_TRUE (buildMidi (settings, bpm).writeTo (stream, 1));
    return stream.getMemoryBlock();
}

// Each stab note's length as written: to its own end (capped at the loop end), or to
// the next start of the same pitch when that comes first.
struct ExpectedStab
{
    int note, on, off;
    bool shortened; // ends at the next start of its pitch rather than at its own end
};

std::vector<ExpectedStab> expectedStabs (const GrooveSettings& settings)
{
    LoopEvents loop;
    buildLoop (settings, loop);
    const int end = (int) std::llround (loop.lengthBeats * 960);

    std::vector<ExpectedStab> notes;
    for (int i = 0; i < loop.count; ++i)
        if (const auto& e = loop.events[(size_t) i]; e.part == 3)
            notes.push_back ({ e.note, (int) std::llround (e.startBeat * 960),
                               std::min (end, (int) std::llround ((e.startBeat + e.lengthBeats) * 960)), false });

    for (auto& n : notes)
        for (const auto& next : notes)
            if (next.note == n.note && next.on > n.on && next.on < n.off)
            {
                n.off = next.on;
                n.shortened = true;
            }
    return notes;
}

TEST (MidiWriter, AStabStillSoundingWhenItsPitchStartsAgainEndsThereAndTheNextKeepsItsLength)
{
    struct Case
    {
        int stabPattern;
        float swing;
        int key;
        int chords;
        int bars;
        bool overlaps;
    };
    const Case cases[] = {
        { 2, 0.15f, 9, 0, 4, true }, // "Deep sync" at the default swing
        { 2, 0.5f, 4, 2, 2, true },
        { 2, 1.0f, 0, 5, 2, true },
        { 2, 1.0f, 11, 3, 4, true },
        { 1, 0.5f, 7, 4, 4, true },  // "Chicago": a swung stab before a bar line runs into the next chord
        { 2, 1.0f, 3, 1, 1, false }, // one bar: the swung stabs end before their pitch starts again
        { 2, 0.0f, 9, 0, 4, false }, // no swing: every stab ends where the next begins
        { 0, 1.0f, 9, 4, 4, false }, // "Offbeats" leave room to swing
        { 4, 0.5f, 2, 1, 2, false }, // "Long chords"
    };

    for (const auto& c : cases)
    {
        GrooveSettings settings;
        settings.pattern[3] = c.stabPattern;
        settings.swing = c.swing;
        settings.key = c.key;
        settings.chords = c.chords;
        settings.bars = c.bars;
        const auto label = ::testing::Message() << "rhythm " << c.stabPattern << ", swing " << c.swing << ", key " << c.key
                                                << ", chords " << c.chords << ", " << c.bars << " bars";

        const auto smf = test::readSmf (midiBytes (settings, 124.0));
        ASSERT_TRUE (smf.valid) << label;
        ASSERT_EQ (smf.tracks.size(), 5u) << label;
        const auto stabs = readAsADaw (smf.tracks[4]);
        EXPECT_TRUE (stabs.faults.empty()) << label << ": " << (stabs.faults.empty() ? "" : stabs.faults.front());

        const auto expected = expectedStabs (settings);
        ASSERT_EQ (stabs.notes.size(), expected.size()) << label;
        int shortened = 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (stabs.notes[i].note, expected[i].note) << label << ", note " << i;
            EXPECT_EQ (stabs.notes[i].on, expected[i].on) << label << ", note " << i;
            EXPECT_EQ (stabs.notes[i].off, expected[i].off) << label << ", note " << i;
            shortened += expected[i].shortened ? 1 : 0;
        }
        EXPECT_EQ (shortened > 0, c.overlaps) << label;

        // The drum tracks are 32nds and never overlap.
        for (size_t t = 1; t < 4; ++t)
            EXPECT_TRUE (readAsADaw (smf.tracks[t]).faults.empty()) << label << ", " << smf.tracks[t].name();
    }
}

TEST (MidiWriter, TheSwungDeepSyncChordAt5532EndsAt6240AndTheChordThereLasts480Ticks)
{
    GrooveSettings settings;
    settings.pattern[3] = 2;
    const auto smf = test::readSmf (midiBytes (settings, 124.0));
    ASSERT_EQ (smf.tracks.size(), 5u);

    int before = 0, after = 0;
    for (const auto& n : readAsADaw (smf.tracks[4]).notes)
    {
        if (n.on == 5532)
        {
            ++before;
            EXPECT_EQ (n.off, 6240) << "note " << n.note;
        }
        if (n.on == 6240)
        {
            ++after;
            EXPECT_EQ (n.off, 6720) << "note " << n.note;
        }
    }
    EXPECT_GT (before, 0);
    EXPECT_GT (after, 0);
}

// Every setting a user can reach: no file holds a note a DAW cannot pair.
TEST (MidiWriter, NoSettingWritesANoteADawCannotPair)
{
    for (int rhythm = 0; rhythm < 6; ++rhythm)
        for (const float swing : { 0.0f, 0.15f, 0.33f, 0.5f, 0.77f, 1.0f })
            for (int chords = 0; chords < 6; ++chords)
                for (int key = 0; key < 12; ++key)
                    for (const int bars : { 1, 2, 4 })
                    {
                        GrooveSettings settings;
                        settings.pattern = { key % 4, chords % 4, rhythm % 4, rhythm };
                        settings.swing = swing;
                        settings.chords = chords;
                        settings.key = key;
                        settings.bars = bars;
                        const auto smf = test::readSmf (midiBytes (settings, 124.0));
                        ASSERT_TRUE (smf.valid);
                        for (const auto& track : smf.tracks)
                        {
                            const auto reading = readAsADaw (track);
                            ASSERT_TRUE (reading.faults.empty())
                                << track.name() << ", rhythm " << rhythm << ", swing " << swing << ", chords " << chords
                                << ", key " << key << ", " << bars << " bars: " << reading.faults.front();
                        }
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
