// The renderer's --state takes a state block exactly as the plug-in saves it in a host:
// the same settings, rendered, give the same audio as the hosted plug-in plays. Both
// read a state saved by a later version as this one knows it.
#include "RendererRun.h"
#include "TestFolder.h"

#include "core/StateBlock.h"
#include "hosting/HostedPlugin.h"
#include "hosting/Vst3HostState.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
using test::TestFolder;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
            return parameter;
    return nullptr;
}

// Plays the hosted plug-in from beat 0 with the host's transport running, as the export does.
juce::AudioBuffer<float> playHosted (juce::AudioPluginInstance& plugin, hosting::ControlledPlayHead& head, double bpm, int samples)
{
    juce::AudioBuffer<float> out (2, samples);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int offset = 0; offset < samples; offset += blockSize)
    {
        const int n = std::min (blockSize, samples - offset);
        head.set (true, bpm, offset * bpm / 60.0 / sampleRate);
        block.setSize (2, n, false, false, true);
        block.clear();
        plugin.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, offset, block, c, 0, n);
    }
    return out;
}

TEST (HostedState, ARenderFromTheSavedStateMatchesWhatThePluginPlays)
{
    juce::String error;
    auto plugin = hosting::loadVst3 (PELMORA_VST3_BUNDLE, sampleRate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;

    // Plain values as the host sees them, normalised: choice index / (count - 1), floats over their range.
    const std::pair<const char*, float> changes[] = {
        { "Stabs sound", 1.0f / 7.0f },  // Piano
        { "Stabs rhythm", 1.0f / 5.0f }, // Chicago
        { "Kick sound", 3.0f / 7.0f },   // Long Sub
        { "Key", 0.0f },                 // C
        { "Bars", 0.5f },                // 2
        { "Swing", 0.4f },               // 40 %
        { "Space", 0.6f },               // 60 %
        { "Hats on", 0.0f },
        { "Volume", 0.5f }, // -9 dB
    };
    for (const auto& [name, value] : changes)
    {
        auto* parameter = findParameter (*plugin, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (value);
    }

    hosting::ControlledPlayHead head;
    plugin->setPlayHead (&head);
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);

    // One stopped block hands the changes to the plug-in; preparing again starts its engine afresh.
    head.set (false, 124.0, 0.0);
    juce::AudioBuffer<float> silent (2, blockSize);
    juce::MidiBuffer midi;
    plugin->processBlock (silent, midi);

    TestFolder folder;
    const auto stateFile = folder / "saved.state";
    juce::MemoryBlock hostState;
    plugin->getStateInformation (hostState);
    const auto state = hosting::componentStateIn (hostState);
    ASSERT_GT (state.getSize(), 8u);
    ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));

    plugin->releaseResources();
    plugin->prepareToPlay (sampleRate, blockSize);

    const auto run = test::runRenderer ({ "--state", stateFile.getFullPathName(), "--format", "wav" }, folder.get());
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto wav = (folder / "out").getChildFile ("TWK Pelmora Loop Cm 124 BPM.wav");
    ASSERT_TRUE (wav.existsAsFile()) << run.output;

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (wav.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    const int length = (int) reader->lengthInSamples;
    ASSERT_EQ (length, 185806); // two bars at 124 BPM: llround (8 x 60 / 124 x 48000)
    juce::AudioBuffer<float> rendered (2, length);
    ASSERT_TRUE (reader->read (&rendered, 0, length, 0, true, true));

    const auto played = playHosted (*plugin, head, 124.0, 2 * length);
    plugin->releaseResources();

    float worst = 0.0f, loudest = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
        {
            worst = std::max (worst, std::abs (rendered.getSample (c, i) - played.getSample (c, length + i)));
            loudest = std::max (loudest, std::abs (played.getSample (c, length + i)));
        }

    EXPECT_GT (loudest, 0.05f) << "the groove must sound";
    EXPECT_LE (worst, 1.0f / 8388607.0f) << "the render differs from the plug-in by more than 24-bit quantisation";
}

// The texts the host shows of every parameter.
juce::StringArray shownValues (juce::AudioPluginInstance& plugin)
{
    juce::StringArray shown;
    for (auto* parameter : plugin.getParameters())
        shown.add (parameter->getName (64) + " " + parameter->getCurrentValueAsText());
    return shown;
}

struct LaterState
{
    const char* label;
    juce::MemoryBlock block;
    bool read; // false: refused, nothing changes
};

// A project saved by a later version opens here with every setting this version knows:
// the same state block, restored by the hosted plug-in and given to the renderer's
// --state, comes back as its PARAM entries say whatever a later version added around
// them (attributes, elements, comments); a block that is no state of ours changes
// nothing in the plug-in and is refused by the renderer.
TEST (HostedState, AStateFromALaterVersionRestoresWhatThisVersionKnows)
{
    using test::inRoot;
    using test::repeated;
    using test::stateBlock;
    // Key C, 100 BPM, the Rave stab, one bar; the rest at their defaults.
    const std::string key = R"(<PARAM id="pm_key" value="0"/>)";
    const std::string rest = R"(<PARAM id="pm_bpm" value="100"/><PARAM id="pm_stab_sound" value="3"/><PARAM id="pm_bars" value="0"/>)";
    const std::string entries = key + rest;
    const std::string view = R"(<VIEW zoom="1.5"><PANEL name="Kick &amp; Clap" open="1"><PARAM id="pm_key" value="5"/></PANEL></VIEW>)";
    const std::string keyWithMore = R"(<PARAM automation="latch" id="pm_key" value="0" unit="semitones"><LANE/></PARAM>)";
    const std::string nested = repeated ("<a>", 40) + repeated ("</a>", 40);

    const LaterState cases[] = {
        { "today's entries", stateBlock (inRoot (entries)), true },
        { "an attribute on the root", stateBlock (R"(<TWKPelmora version="1.3.0">)" + entries + "</TWKPelmora>"), true },
        { "an unknown element", stateBlock (inRoot (entries + R"(<VIEW zoom="1.5"/>)")), true },
        { "an unknown element with children", stateBlock (inRoot (view + entries)), true },
        { "an attribute on an entry", stateBlock (inRoot (R"(<PARAM id="pm_key" value="0" automation="latch"/>)" + rest)), true },
        { "a comment", stateBlock ("<!-- saved by 1.3.0 -->" + inRoot ("<!-- the parts -->" + entries)), true },
        { "all four", stateBlock (R"(<!-- 1.3.0 --><TWKPelmora version="1.3.0">)" + view + keyWithMore + "<!-- next -->" + rest + "</TWKPelmora>"), true },
        { "all four, everywhere", stateBlock (R"(<?xml version="1.0" encoding="UTF-8"?><TWKPelmora version="1.3.0" editor="wide">)" + rest + R"(<VIEW><!-- a --></VIEW>)" + keyWithMore + view + R"(<PARTS count="4"><PART name="Kick"/></PARTS></TWKPelmora>)"),
          true },

        { "no header", juce::MemoryBlock (inRoot (entries).data(), inRoot (entries).size()), false },
        { "a foreign header", [&] {
             auto block = stateBlock (inRoot (entries));
             static_cast<char*> (block.getData())[3] = '?';
             return block;
         }(),
          false },
        { "not well-formed", stateBlock (inRoot (entries + "<VIEW>")), false },
        { "another root", stateBlock ("<TWKPelmoraView>" + entries + "</TWKPelmoraView>"), false },
        { "a DOCTYPE", stateBlock ("<!DOCTYPE TWKPelmora>" + inRoot (entries)), false },
        { "an entity declaration", stateBlock (R"(<!DOCTYPE TWKPelmora [<!ENTITY zoom "1.5">]>)" + inRoot (entries + R"(<VIEW zoom="&zoom;"/>)")), false },
        { "an entity reference", stateBlock (inRoot (entries + R"(<VIEW zoom="&zoom;"/>)")), false },
        { "over the size limit", stateBlock (inRoot (entries + "<!-- " + repeated ("x", 70000) + " -->")), false },
        { "more entries than the limit", stateBlock (inRoot (repeated (entries, 65))), false },
        { "nested deeper than the limit", stateBlock (inRoot (entries + nested)), false },
    };

    juce::String error;
    auto plugin = hosting::loadVst3 (PELMORA_VST3_BUNDLE, sampleRate, blockSize, error);
    auto reference = hosting::loadVst3 (PELMORA_VST3_BUNDLE, sampleRate, blockSize, error);
    ASSERT_TRUE (plugin != nullptr && reference != nullptr) << error;

    const auto todays = hosting::hostStateHolding (cases[0].block);
    reference->setStateInformation (todays.getData(), (int) todays.getSize());
    const auto restored = shownValues (*reference);
    for (const auto* shown : { "Key C", "Tempo 100 BPM", "Stabs sound Rave", "Bars 1", "Swing 15 %" })
        ASSERT_TRUE (restored.contains (shown)) << shown << " in " << restored.joinIntoString (", ");

    TestFolder folder;
    const auto expectedRender = test::runRenderer ({ "--set", "pm_key=0", "--set", "pm_bpm=100", "--set", "pm_stab_sound=3", "--set", "pm_bars=0",
                                                     "--format", "midi", "--out", "expected" },
                                                   folder.get());
    ASSERT_EQ (expectedRender.exitCode, 0) << expectedRender.output;
    const auto expectedMidi = test::bytesOf ((folder / "expected").getChildFile ("TWK Pelmora Loop Cm 100 BPM.mid"));
    ASSERT_GT (expectedMidi.getSize(), 0u);

    for (const auto& c : cases)
    {
        // The plug-in, away from both the defaults and the state's values first.
        for (auto* parameter : plugin->getParameters())
            if (parameter != plugin->getBypassParameter())
                parameter->setValueNotifyingHost (0.9f);
        const auto before = shownValues (*plugin);

        const auto hostState = hosting::hostStateHolding (c.block);
        plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
        EXPECT_EQ (shownValues (*plugin), c.read ? restored : before) << c.label;

        const auto stateFile = folder / "later.state";
        ASSERT_TRUE (stateFile.replaceWithData (c.block.getData(), c.block.getSize()));
        const auto out = folder / "out";
        out.deleteRecursively();
        const auto run = test::runRenderer ({ "--state", stateFile.getFullPathName(), "--format", "midi", "--out", out.getFullPathName() }, folder.get());
        if (c.read)
        {
            ASSERT_EQ (run.exitCode, 0) << c.label << ": " << run.output;
            EXPECT_EQ (test::bytesOf (out.getChildFile ("TWK Pelmora Loop Cm 100 BPM.mid")), expectedMidi) << c.label;
        }
        else
        {
            EXPECT_EQ (run.exitCode, 2) << c.label;
            EXPECT_TRUE (run.output.contains ("is not a TWK Pelmora state block")) << c.label << ": " << run.output;
        }
    }
}
} // namespace
} // namespace pelmora
