#include "FileParsers.h"
#include "RendererRun.h"
#include "TestFolder.h"

#include "export/MidiWriter.h"
#include "processor/Processor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
using test::runRenderer;
using test::TestFolder;

juce::int64 framesIn (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    return reader == nullptr ? -1 : reader->lengthInSamples;
}

juce::StringArray fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

TEST (Renderer, WithNoArgumentsWritesTheDefaultLoopIntoOutAndPrintsEachPath)
{
    TestFolder folder;
    const auto run = runRenderer ({}, folder.get());
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto wav = (folder / "out").getChildFile ("TWK Pelmora Loop Am 124 BPM.wav");
    const auto mid = (folder / "out").getChildFile ("TWK Pelmora Loop Am 124 BPM.mid");
    juce::StringArray expectedLines;
    expectedLines.add (wav.getFullPathName());
    expectedLines.add (mid.getFullPathName());
    EXPECT_EQ (run.lines(), expectedLines) << run.output;
    EXPECT_EQ (fileNamesIn (folder / "out").size(), 2);

    EXPECT_EQ (framesIn (wav), 371613);
    EXPECT_EQ (test::readWavHeader (test::bytesOf (wav)).sampleRate, 48000u);
    EXPECT_EQ (test::bytesOf (mid), [] {
        juce::MemoryOutputStream out;
        buildMidi (GrooveSettings(), 124.0).writeTo (out, 1);
        return out.getMemoryBlock();
    }());
}

TEST (Renderer, PartAllWritesTheLoopAndTheFourPartsInEachChosenFormat)
{
    const juce::StringArray stems { "TWK Pelmora Clap 80 BPM", "TWK Pelmora Hats 80 BPM", "TWK Pelmora Kick 80 BPM",
                                    "TWK Pelmora Loop Am 80 BPM", "TWK Pelmora Stabs Am 80 BPM" };

    struct Case
    {
        const char* format;
        bool wav;
        bool midi;
    };
    for (const auto& c : { Case { "both", true, true }, Case { "wav", true, false }, Case { "midi", false, true } })
    {
        TestFolder folder;
        const auto run = runRenderer ({ "--part", "all", "--format", c.format, "--set", "pm_bpm=80", "--set", "pm_bars=0",
                                        "--sample-rate", "22050", "--out", "stems" },
                                      folder.get());
        ASSERT_EQ (run.exitCode, 0) << run.output;

        juce::StringArray expected;
        for (const auto& stem : stems)
        {
            if (c.wav) expected.add (stem + ".wav");
            if (c.midi) expected.add (stem + ".mid");
        }
        expected.sort (false);
        EXPECT_EQ (fileNamesIn (folder / "stems"), expected) << c.format;
        EXPECT_EQ (run.lines().size(), expected.size()) << run.output;

        if (c.wav)
        {
            EXPECT_EQ (framesIn ((folder / "stems").getChildFile ("TWK Pelmora Kick 80 BPM.wav")), 66150); // one bar at 80 BPM, 22050 Hz
        }
    }
}

// --set takes plain values with the plug-in's meaning, --random draws as RANDOM does
// from the seed, and a --bpm overrides the Tempo parameter for the render and the name.
TEST (Renderer, SettingsReachTheFilesWithThePluginsMeaning)
{
    TestFolder folder;
    const auto run = runRenderer ({ "--random", "4242", "--set", "pm_key=0", "--set", "pm_swing=40", "--set", "pm_hats_on=0",
                                    "--set", "pm_bars=1", "--bpm", "127.6", "--format", "midi" },
                                  folder.get());
    ASSERT_EQ (run.exitCode, 0) << run.output;

    Processor reference;
    juce::Random random (4242);
    reference.randomise (random);
    for (const auto& [id, value] : { std::pair { "pm_key", 0.0f }, { "pm_swing", 40.0f }, { "pm_hats_on", 0.0f }, { "pm_bars", 1.0f } })
    {
        auto* parameter = reference.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    const auto file = (folder / "out").getChildFile ("TWK Pelmora Loop Cm 128 BPM.mid");
    ASSERT_TRUE (file.existsAsFile()) << run.output;
    juce::MemoryOutputStream expected;
    buildMidi (reference.currentSettings(), 127.6).writeTo (expected, 1);
    EXPECT_EQ (test::bytesOf (file), expected.getMemoryBlock());

    const auto smf = test::readSmf (test::bytesOf (file));
    EXPECT_EQ (smf.tracks.size(), 4u) << "the hats are off";
}

// A parameter by its ID or its display name, a choice by its index or its text, a
// switch by 0/1 or Off/On: each spelling writes the same file as the one by ID and
// number beside it, or is refused naming what was meant. Named by its name, a choice
// takes the text shown first and an index only where no text matches; named by its
// ID, a number is the index.
TEST (Renderer, SetReadsAValueAsTheParameterIsNamed)
{
    struct Case
    {
        juce::StringArray set;
        juce::StringArray sameAs; // empty: refused
        const char* message = "";
    };
    const Case cases[] = {
        { { "--set", "Bars=1" }, { "--set", "pm_bars=0" } },
        { { "--set", "Bars=2" }, { "--set", "pm_bars=1" } },
        { { "--set", "bars=4" }, { "--set", "pm_bars=2" } },
        { { "--set", "Bars=0" }, { "--set", "pm_bars=0" } },
        { { "--set", "pm_bars=2" }, { "--set", "Bars=4" } },
        { { "--set", "Key=E" }, { "--set", "pm_key=4" } },
        { { "--set", "key=c#" }, { "--set", "Key=1" } },
        { { "--set", "pm_key=E" }, { "--set", "pm_key=4" } },
        { { "--set", "Stabs sound=Rave" }, { "--set", "pm_stab_sound=3" } },
        { { "--set", "Hats on=Off" }, { "--set", "pm_hats_on=0" } },
        { { "--set", "CLAP RHYTHM=2 & 4 + fill" }, { "--set", "pm_clap_pattern=3" } },
        { { "--set", "Swing=40" }, { "--set", "pm_swing=40" } },
        { { "--set", "Bars=3" }, {}, "is not one of 1, 2, 4 nor an index 0 to 2 (did you mean '" },
        { { "--set", "Bars=8" }, {}, "is not one of 1, 2, 4 nor an index 0 to 2" },
        { { "--set", "pm_bars=4" }, {}, "is out of range (0 to 2)" },
        { { "--set", "Stabs sound=Ravee" }, {}, "did you mean 'Rave'?" },
        { { "--set", "Key=F##" }, {}, "did you mean 'F#'?" },
    };

    for (const auto& c : cases)
    {
        TestFolder folder;
        const auto what = c.set.joinIntoString (" ");
        auto first = c.set;
        first.addArray ({ "--format", "midi", "--out", "a" });
        const auto a = runRenderer (first, folder.get());
        if (c.sameAs.isEmpty())
        {
            EXPECT_EQ (a.exitCode, 2) << what;
            EXPECT_TRUE (a.output.contains (c.message)) << what << ": " << a.output;
            continue;
        }

        auto second = c.sameAs;
        second.addArray ({ "--format", "midi", "--out", "b" });
        const auto b = runRenderer (second, folder.get());
        ASSERT_EQ (a.exitCode, 0) << what << ": " << a.output;
        ASSERT_EQ (b.exitCode, 0) << b.output;

        const auto fileA = (folder / "a").findChildFiles (juce::File::findFiles, false);
        const auto fileB = (folder / "b").findChildFiles (juce::File::findFiles, false);
        ASSERT_EQ (fileA.size(), 1);
        ASSERT_EQ (fileB.size(), 1);
        EXPECT_EQ (fileA[0].getFileName(), fileB[0].getFileName()) << what;
        EXPECT_EQ (test::bytesOf (fileA[0]), test::bytesOf (fileB[0])) << what;
    }
}

struct BadInput
{
    juce::StringArray arguments;
    const char* named; // what the message must name
};

TEST (Renderer, BadInputExitsWith2AndAOneLineMessageAndWritesNothing)
{
    TestFolder folder;
    const auto garbage = folder / "garbage.state";
    garbage.replaceWithText ("<TWKPelmora/> but not a state block");
    const auto empty = folder / "empty.state";
    empty.create();
    const auto otherRoot = folder / "other.state";
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomethingElse"), block);
        otherRoot.replaceWithData (block.getData(), block.getSize());
    }

    const BadInput cases[] = {
        { { "--loud" }, "--loud" },
        { { "stray" }, "stray" },
        { { "--bpm" }, "--bpm" },
        { { "--bpm", "fast" }, "--bpm" },
        { { "--bpm", "0" }, "--bpm" },
        { { "--bpm", "nan" }, "--bpm" },
        { { "--sample-rate", "44100.5" }, "--sample-rate" },
        { { "--sample-rate", "1000" }, "--sample-rate" },
        { { "--part", "snare" }, "--part" },
        { { "--format", "mp3" }, "--format" },
        { { "--random", "seven" }, "--random" },
        { { "--set", "pm_swing" }, "--set" },
        { { "--set", "pm_nothing=1" }, "pm_nothing" },
        { { "--set", "pm_kick_sound=8" }, "pm_kick_sound" },
        { { "--set", "pm_kick_sound=1.5" }, "pm_kick_sound" },
        { { "--set", "pm_kick_on=2" }, "pm_kick_on" },
        { { "--set", "pm_volume=7" }, "pm_volume" },
        { { "--set", "pm_swing=lots" }, "pm_swing" },
        { { "--set", "Stab sound=Rave" }, "did you mean 'Stabs sound'?" },
        { { "--set", "pm_kik_on=1" }, "did you mean 'pm_kick_on'?" },
        { { "--set", "pm_key=H" }, "pm_key" },
        { { "--set", "Kick on=maybe" }, "Off" },
        { { "--set", "Tempo=fast" }, "Tempo" },
        { { "--state", (folder / "missing.state").getFullPathName() }, "--state" },
        { { "--state", garbage.getFullPathName() }, "--state" },
        { { "--state", otherRoot.getFullPathName() }, "--state" },
        { { "--state", empty.getFullPathName() }, "--state" },
        { { "--state", folder.get().getFullPathName() }, "--state" },
        { { "--out", garbage.getFullPathName() }, "--out" },
        { { "--out", folder.unwritable ("out").getFullPathName() }, "--out" },
    };

    const auto before = folder.get().findChildFiles (juce::File::findFilesAndDirectories, true).size();

    for (const auto& c : cases)
    {
        auto arguments = c.arguments;
        if (! arguments.contains ("--out"))
            arguments.addArray ({ "--out", (folder / "never").getFullPathName() });

        const auto run = runRenderer (arguments, folder.get());
        const auto what = c.arguments.joinIntoString (" ");
        EXPECT_EQ (run.exitCode, 2) << what;
        EXPECT_EQ (run.lines().size(), 1) << what << ":\n"
                                          << run.output;
        EXPECT_TRUE (run.output.startsWith ("pelmora-render: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.named)) << what << ": " << run.output;
        EXPECT_FALSE ((folder / "never").exists()) << what;
        EXPECT_EQ (folder.get().findChildFiles (juce::File::findFilesAndDirectories, true).size(), before) << what;
    }
}

TEST (Renderer, ListAndHelpDescribeWithoutWriting)
{
    TestFolder folder;
    const auto list = runRenderer ({ "--list" }, folder.get());
    EXPECT_EQ (list.exitCode, 0);
    auto lines = list.lines();
    ASSERT_EQ (lines.size(), 27) << list.output;
    const auto rule = lines.joinIntoString (" ", 24);
    EXPECT_TRUE (rule.contains ("pm_bars=2 is \"4\"") && rule.contains ("Bars=2 is \"2\"")) << rule;
    lines.removeRange (24, 3);
    EXPECT_TRUE (lines[0].startsWith ("pm_kick_on"));
    EXPECT_TRUE (lines[0].contains ("\"Kick on\"")) << lines[0];
    EXPECT_TRUE (lines[13].contains ("\"Stabs sound\"")) << lines[13];
    EXPECT_TRUE (lines[13].contains ("7=Vocal")) << lines[13];
    EXPECT_TRUE (lines[13].contains ("default 2 (Deep Chord)")) << lines[13];
    EXPECT_TRUE (lines[21].contains ("80 to 160")) << lines[21];
    EXPECT_TRUE (lines[23].startsWith ("pm_volume"));

    const auto help = runRenderer ({ "--help" }, folder.get());
    EXPECT_EQ (help.exitCode, 0);
    for (const auto* option : { "--out", "--part", "--format", "--bpm", "--sample-rate", "--set", "--state", "--random", "--list",
                                "Bars=2 is 2 bars", "pm_bars=2 is the third choice" })
        EXPECT_TRUE (help.output.contains (option)) << option;

    EXPECT_FALSE ((folder / "out").exists());
}
} // namespace
} // namespace pelmora
