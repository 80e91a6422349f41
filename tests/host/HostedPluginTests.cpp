// The built plug-in, loaded through JUCE's hosting as a DAW loads it: each case
// runs for the VST3 and for the LV2 bundle. PELMORA_VST3_BUNDLE and
// PELMORA_LV2_BUNDLE in the environment point the cases at other copies of the
// bundles (the release check loads those its archive installed).
#include "TestBundles.h"
#include "export/TestFolder.h"
#include "hosting/HostedPlugin.h"
#include "hosting/Vst3HostState.h"

#include <PelmoraVersion.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using pelmora::hosting::ControlledPlayHead;
using pelmora::hosting::Format;

const juce::String vst3Bundle = pelmora::test::vst3BundlePath();
const juce::String lv2Bundle = pelmora::test::lv2BundlePath();

struct BuiltFormat
{
    const char* name;
    Format format;
    juce::String bundle;
    const char* licences; // the licences' folder inside the bundle
    // A VST3 host reads the version and sub-categories from the module; JUCE's LV2
    // host reads only the class.
    bool hostReadsVersionAndSubcategories;
    // A VST3 host shows the plug-in's own texts of numbers ("-4.0 dB"); an LV2 host
    // shows a control port's number ("-4"), and the labels of its scale points for
    // the switches and choices.
    bool hostShowsTextsOfNumbers;
    // A VST3 host reads the tail from the plug-in; LV2 has no tail to report.
    bool reportsItsTail;
};

void PrintTo (const BuiltFormat& built, std::ostream* out)
{
    *out << built.name;
}

const BuiltFormat builtFormats[] = {
    { "VST3", Format::vst3, vst3Bundle, "Contents/Resources/licenses", true, true, true },
    { "LV2", Format::lv2, lv2Bundle, "licenses", false, false, false },
};

class HostedPlugin : public ::testing::TestWithParam<BuiltFormat>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::String error;
        auto plugin = pelmora::hosting::load ({ GetParam().format, GetParam().bundle }, sampleRate, blockSize, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin != nullptr)
            plugin->prepareToPlay (sampleRate, blockSize); // as a host does before it runs the plug-in
        return plugin;
    }

    // Loaded and prepared, following the given play head.
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared (ControlledPlayHead& head, double sampleRate, int blockSize)
    {
        auto plugin = load (sampleRate, blockSize);
        if (plugin != nullptr)
        {
            plugin->setPlayHead (&head);
            plugin->prepareToPlay (sampleRate, blockSize);
        }
        return plugin;
    }
};

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::ValuesIn (builtFormats),
                          [] (const auto& info) { return std::string (info.param.name); });

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (double sampleRate = 48000.0, int blockSize = 512)
{
    juce::String error;
    auto plugin = pelmora::hosting::loadVst3 (vst3Bundle, sampleRate, blockSize, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// The plug-in's own texts of every value: what a host shows, and free of the host's
// unsnapped copies of values it sent.
juce::StringArray values (juce::AudioPluginInstance& plugin)
{
    juce::StringArray v;
    for (auto* p : plugin.getParameters())
        v.add (p->getCurrentValueAsText());
    return v;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

// The plug-in's own parameters, without the host's bypass, in the host's order.
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> own;
    for (auto* p : plugin.getParameters())
        if (p != plugin.getBypassParameter())
            own.add (p);
    return own;
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

// Lets what the host has set or restored reach the plug-in and come back: an LV2
// host hands the plug-in its parameter changes with the audio, and JUCE's LV2 host
// makes the plug-in anew from its saved state when it prepares.
void settle (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int round = 0; round < 2; ++round)
    {
        for (int block = 0; block < 2; ++block)
            plugin.processBlock (buffer, midi);
        if (round == 0)
            plugin.prepareToPlay (48000.0, 512);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
} // namespace

TEST_P (HostedPlugin, AHostScanningTheBundleSeesOneInstrument)
{
    const auto description = pelmora::hosting::describe ({ GetParam().format, GetParam().bundle });
    ASSERT_NE (description, nullptr);

    const auto& d = *description;
    EXPECT_EQ (d.name, "TWK Pelmora");
    EXPECT_EQ (d.manufacturerName, "Tarnwick");
    EXPECT_TRUE (d.category.contains ("Instrument"));
    EXPECT_TRUE (d.isInstrument);
    if (GetParam().hostReadsVersionAndSubcategories)
    {
        EXPECT_EQ (d.version, PELMORA_VERSION_STRING);
        EXPECT_TRUE (d.category.contains ("Drum"));
    }
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
    EXPECT_EQ (d.pluginFormatName, GetParam().name);
}

TEST_P (HostedPlugin, TheTwentyFourParametersWithTheirDefaultsAndABypass)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    struct Expected
    {
        const char* name;
        const char* text;
        float plain;
    };
    const Expected expected[] = {
        { "Kick on", "On", 1 },
        { "Kick sound", "Classic House", 0 },
        { "Kick rhythm", "Four on the floor", 0 },
        { "Kick level", "0.0 dB", 0 },
        { "Clap on", "On", 1 },
        { "Clap sound", "Classic Clap", 0 },
        { "Clap rhythm", "2 & 4", 0 },
        { "Clap level", "-4.0 dB", -4 },
        { "Hats on", "On", 1 },
        { "Hats sound", "Crisp", 0 },
        { "Hats rhythm", "Offbeat open", 0 },
        { "Hats level", "-6.0 dB", -6 },
        { "Stabs on", "On", 1 },
        { "Stabs sound", "Deep Chord", 2 },
        { "Stabs rhythm", "Offbeats", 0 },
        { "Stabs level", "-3.0 dB", -3 },
        { "Chords", "Deep minor", 0 },
        { "Key", "A", 9 },
        { "Bars", "4", 2 },
        { "Swing", "15 %", 15 },
        { "Space", "25 %", 25 },
        { "Tempo", "124 BPM", 124 },
        { "Lights", "Full", 0 },
        { "Volume", "-4.0 dB", -4 },
    };

    const auto& params = plugin->getParameters();
    ASSERT_EQ (params.size(), 25);
    for (int i = 0; i < 24; ++i)
    {
        auto* parameter = parameterNamed (*plugin, expected[i].name);
        ASSERT_NE (parameter, nullptr) << expected[i].name;
        EXPECT_TRUE (parameter->isAutomatable()) << expected[i].name;
        EXPECT_EQ (parameter, params[i]) << expected[i].name << " in the plug-in's order";

        const juce::String text (expected[i].text);
        const bool isNumber = text.endsWith (" dB") || text.endsWith (" %") || text.endsWith (" BPM");
        if (GetParam().hostShowsTextsOfNumbers || ! isNumber)
        {
            // an LV2 choice's label may end in a space that sets it apart in Ardour
            // (source/lv2/ports/Turtle.cpp): it shows nothing
            const auto shown = parameter->getCurrentValueAsText();
            EXPECT_EQ (GetParam().format == Format::lv2 ? shown.trimEnd() : shown, text) << expected[i].name;
        }
        else
        {
            EXPECT_EQ (parameter->getCurrentValueAsText().getFloatValue(), expected[i].plain) << expected[i].name;
        }
    }
    EXPECT_EQ (plugin->getBypassParameter(), parameterNamed (*plugin, "Bypass"));
    EXPECT_NE (plugin->getBypassParameter(), nullptr);

    if (GetParam().reportsItsTail)
        EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 2.0);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
}

TEST_P (HostedPlugin, StateSavedFromOneInstanceRestoresIntoAnother)
{
    auto a = load();
    auto b = load();
    ASSERT_TRUE (a != nullptr && b != nullptr);

    juce::Random random (42);
    for (auto* parameter : ownParameters (*a))
        parameter->setValueNotifyingHost (random.nextFloat());
    settle (*a);

    juce::MemoryBlock state;
    a->getStateInformation (state);
    b->setStateInformation (state.getData(), (int) state.getSize());
    settle (*b);

    auto fresh = load();
    ASSERT_NE (fresh, nullptr);
    settle (*fresh);
    EXPECT_EQ (stateOf (*b), stateOf (*a)) << "saved again, the state is the same";
    EXPECT_NE (stateOf (*b), stateOf (*fresh)) << "the restore changed something";
    EXPECT_EQ (values (*b), values (*a));
}

// What the host sees of every parameter: its normalised value and that value's text.
std::vector<std::pair<float, juce::String>> hostView (juce::AudioPluginInstance& plugin)
{
    std::vector<std::pair<float, juce::String>> view;
    for (auto* p : ownParameters (plugin))
        view.emplace_back (p->getValue(), p->getText (p->getValue(), 100));
    return view;
}

// Sets parameters as the host shows them by name; one the host does not show fails the test.
void setByName (juce::AudioPluginInstance& plugin, const std::vector<std::pair<const char*, float>>& values)
{
    for (const auto& [name, value] : values)
    {
        auto* parameter = parameterNamed (plugin, name);
        ASSERT_NE (parameter, nullptr) << "the host shows no parameter named " << name;
        parameter->setValueNotifyingHost (value);
    }
}

// A restore leaves every parameter at exactly the value the state holds, as the host
// sees it, whatever the host set before: also a switch the host left at an in-between
// value that reads the same as the restored one (0.7 reads On).
TEST_P (HostedPlugin, ARestoreSetsEveryParameterToExactlyTheValueTheStateHolds)
{
    const std::vector<std::pair<const char*, float>> switchesOff = {
        { "Kick on", 0.0f }, { "Clap on", 0.0f }, { "Hats on", 0.0f }, { "Stabs on", 0.0f }
    };
    const std::vector<std::pair<const char*, float>> inBetweenOn = {
        { "Kick on", 0.7f }, { "Clap on", 0.7f }, { "Hats on", 0.7f }, { "Stabs on", 0.51f }, { "Key", 0.83f }, // reads A, as the default
        { "Swing", 0.151f },                                                                                    // reads 15 %, as the default
        { "Volume", 0.6f }
    };
    const std::vector<std::pair<const char*, float>> inBetweenOff = {
        { "Kick on", 0.3f }, { "Clap on", 0.3f }, { "Hats on", 0.49f }, { "Stabs on", 0.1f }, { "Bars", 0.9f }
    };

    auto defaults = load();
    auto off = load();
    ASSERT_TRUE (defaults != nullptr && off != nullptr);
    ASSERT_NO_FATAL_FAILURE (setByName (*off, switchesOff));
    settle (*defaults);
    settle (*off);

    juce::MemoryBlock defaultState, offState;
    defaults->getStateInformation (defaultState);
    off->getStateInformation (offState);

    // A block of our own with one switch missing and another not a finite number: both restore their defaults.
    const juce::String partial = R"(<TWKPelmora><PARAM id="pm_hats_on" value="nan"/><PARAM id="pm_swing"/></TWKPelmora>)";
    juce::MemoryBlock partialChunk;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (partial), partialChunk);
    const auto partialState = pelmora::hosting::hostStateHolding (partialChunk);

    struct Case
    {
        const char* label;
        const std::vector<std::pair<const char*, float>>& before;
        const juce::MemoryBlock& state;
        juce::AudioPluginInstance& expected;
    };
    std::vector<Case> cases {
        { "defaults after in-between values that read the same", inBetweenOn, defaultState, *defaults },
        { "switches off after in-between values that read Off", inBetweenOff, offState, *off },
    };
    // A VST3 host hands the component a chunk of ours as it stands; an LV2 host keeps its own form.
    if (GetParam().format == Format::vst3)
        cases.push_back ({ "a partial block after in-between values", inBetweenOn, partialState, *defaults });

    for (const auto& c : cases)
    {
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        ASSERT_NO_FATAL_FAILURE (setByName (*plugin, c.before)) << c.label;
        settle (*plugin);
        plugin->setStateInformation (c.state.getData(), (int) c.state.getSize());
        settle (*plugin);

        // The host sees exactly those values.
        const auto seen = hostView (*plugin);
        const auto expected = hostView (c.expected);
        const auto own = ownParameters (*plugin);
        for (size_t i = 0; i < seen.size(); ++i)
        {
            EXPECT_EQ (seen[i].first, expected[i].first) << c.label << ": " << own[(int) i]->getName (100);
            EXPECT_EQ (seen[i].second, expected[i].second) << c.label << ": " << own[(int) i]->getName (100);
        }
        EXPECT_EQ (stateOf (*plugin), stateOf (c.expected)) << c.label << ": the plug-in holds the state's values";

        // The state the plug-in saves next holds the same values.
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        auto again = load();
        ASSERT_NE (again, nullptr);
        again->setStateInformation (saved.getData(), (int) saved.getSize());
        settle (*again);
        EXPECT_EQ (stateOf (*again), stateOf (c.expected)) << c.label;
        EXPECT_EQ (hostView (*again), expected) << c.label;
    }
}

// A VST3 host hands the component its own chunk back; one that is not ours changes nothing.
TEST (HostedVst3, StateChunksThatAreNotOurStateChangeNothing)
{
    auto plugin = loadVst3();
    ASSERT_NE (plugin, nullptr);
    ASSERT_NO_FATAL_FAILURE (setByName (*plugin, { { "Key", 0.5f }, { "Volume", 0.25f } }));
    const auto before = values (*plugin);

    const juce::String otherRoot = R"(<SomeOtherPlugin><PARAM id="pm_key" value="1"/></SomeOtherPlugin>)";
    juce::MemoryBlock otherRootBlock;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (otherRoot), otherRootBlock);

    juce::Random random (3);
    juce::MemoryBlock garbage (777);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());

    for (const auto& chunk : { juce::MemoryBlock(), garbage, otherRootBlock, juce::MemoryBlock ("VC2!\xff\xff\xff\xff<x>", 11) })
    {
        const auto state = pelmora::hosting::hostStateHolding (chunk);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (values (*plugin), before);
    }
}

TEST_P (HostedPlugin, ProcessesFiniteAudioWithAPlayHeadTheTestControls)
{
    ControlledPlayHead head;
    auto plugin = loadPrepared (head, 44100.0, 256);
    ASSERT_NE (plugin, nullptr);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 400; ++block)
    {
        head.set (block < 300, 128.0, block * 256 * 128.0 / 60.0 / 44100.0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0);
        plugin->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)) && std::abs (buffer.getSample (c, i)) <= 1.0f);
        EXPECT_TRUE (midi.isEmpty()) << "the plug-in sends no MIDI";
        midi.clear();
    }
    plugin->releaseResources();
}

TEST_P (HostedPlugin, PlaysTheGrooveWhileTheHostPlaysAndOnlyTailsAfterItStops)
{
    ControlledPlayHead head;
    auto plugin = loadPrepared (head, 48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const double beatsPerBlock = 512 * 124.0 / 60.0 / 48000.0;

    float playingPeak = 0.0f;
    for (int block = 0; block < 376; ++block) // two bars at 124 BPM
    {
        head.set (true, 124.0, block * beatsPerBlock);
        plugin->processBlock (buffer, midi);
        playingPeak = std::max (playingPeak, buffer.getMagnitude (0, 512));
    }
    EXPECT_GT (playingPeak, 0.1f);

    // Stopped with the preview off: what rings out decays, nothing new starts.
    std::vector<float> stoppedPeaks;
    for (int block = 0; block < 800; ++block)
    {
        head.set (false, 124.0, 8.0);
        plugin->processBlock (buffer, midi);
        stoppedPeaks.push_back (buffer.getMagnitude (0, 512));
    }
    EXPECT_LT (stoppedPeaks.back(), 1.0e-4f);
    EXPECT_LT (*std::max_element (stoppedPeaks.begin() + 400, stoppedPeaks.end()), 0.01f);
}

TEST_P (HostedPlugin, TheBundleCarriesThePluginsAndTheFontsLicences)
{
    const auto licences = juce::File (GetParam().bundle).getChildFile (GetParam().licences);
    for (const char* name : { "GPL-3.txt", "Inter-OFL.txt", "SpaceGrotesk-OFL.txt", "README.txt" })
        EXPECT_TRUE (licences.getChildFile (name).existsAsFile()) << name;
    EXPECT_TRUE (licences.getChildFile ("Inter-OFL.txt").loadFileAsString().contains ("SIL OPEN FONT LICENSE Version 1.1"));
}

// An LV2 host's tempo and transport reach the plug-in as a VST3 host's do: the same
// play head gives the same audio, sample for sample, in both formats.
TEST (HostedFormats, TheLv2PlaysWhatTheVst3PlaysForTheSamePlayHead)
{
    auto render = [] (Format format, const juce::String& bundle) {
        juce::String error;
        auto plugin = pelmora::hosting::load ({ format, bundle }, 44100.0, 256, error);
        EXPECT_NE (plugin, nullptr) << error;
        juce::AudioBuffer<float> out (2, 0);
        if (plugin == nullptr)
            return out;

        ControlledPlayHead head;
        plugin->setPlayHead (&head);
        plugin->prepareToPlay (44100.0, 256);
        out.setSize (2, 256 * 700);
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        for (int b = 0; b < 700; ++b)
        {
            // from beat 3.5 at 131 BPM, stopped for a moment in the middle
            const bool playing = b < 400 || b >= 450;
            head.set (playing, 131.0, 3.5 + b * 256 * 131.0 / 60.0 / 44100.0);
            block.clear();
            plugin->processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                out.copyFrom (c, b * 256, block, c, 0, 256);
        }
        return out;
    };

    const auto vst3 = render (Format::vst3, vst3Bundle);
    const auto lv2 = render (Format::lv2, lv2Bundle);
    ASSERT_EQ (vst3.getNumSamples(), lv2.getNumSamples());
    EXPECT_GT (vst3.getMagnitude (0, 0, vst3.getNumSamples()), 0.1f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < vst3.getNumSamples(); ++i)
            ASSERT_EQ (lv2.getSample (c, i), vst3.getSample (c, i)) << "channel " << c << ", sample " << i;
}

// A producer's machine has other LV2 plug-ins (this suite's ~/.lv2 holds stand-ins for
// them): JUCE's LV2 host lists them all, ours not first, and the bundle's own
// plug-in, by the URI its manifest declares, is the one hosted.
TEST (HostedLv2, TheBundlesOwnPluginIsHostedAmongOthersInstalled)
{
    const juce::File bundle (PELMORA_LV2_BUNDLE);
    juce::LV2PluginFormat format;
    const auto listed = format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
    ASSERT_TRUE (listed.contains (PELMORA_LV2_URI)) << listed.joinIntoString (", ");
    EXPECT_GT (listed.size(), 3) << "the stand-ins are on the default path";
    EXPECT_NE (listed[0], PELMORA_LV2_URI) << "another plug-in is listed first";

    juce::String error;
    const auto description = pelmora::hosting::describe ({ Format::lv2, bundle.getFullPathName() }, error);
    ASSERT_NE (description, nullptr) << error;
    EXPECT_EQ (description->fileOrIdentifier, PELMORA_LV2_URI);
}

// A bundle that declares no plug-in, or a folder that is none, is refused with a
// message naming it.
TEST (HostedLv2, ABundleThatDeclaresNoPluginIsRefusedNamingIt)
{
    pelmora::test::TestFolder folder;
    const auto empty = folder / "Empty.lv2";
    empty.createDirectory();
    empty.getChildFile ("manifest.ttl").replaceWithText ("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n");

    for (const auto& path : { empty, folder / "Missing.lv2", folder.get() })
    {
        juce::String error;
        EXPECT_EQ (pelmora::hosting::load ({ Format::lv2, path.getFullPathName() }, 48000.0, 512, error), nullptr);
        EXPECT_TRUE (error.contains (path.getFullPathName()) && error.contains ("declares no LV2 plug-in")) << error;
    }
}

// Where a bundle of the same plug-in and version sits on the default path (installed
// in ~/.lv2), JUCE's LV2 host would take that one: loading the built bundle is then
// refused, naming the bundle a host would load.
TEST (HostedLv2, ABundleShadowedByAnInstalledCopyIsRefusedNamingTheCopy)
{
    pelmora::test::TestFolder home;
    const auto installed = (home / ".lv2").getChildFile ("TWK Pelmora.lv2");
    ASSERT_TRUE (installed.createDirectory());
    for (const auto& ttl : juce::File (PELMORA_LV2_BUNDLE).findChildFiles (juce::File::findFiles, false, "*.ttl"))
        ASSERT_TRUE (ttl.copyFileTo (installed.getChildFile (ttl.getFileName())));

    const juce::String ownHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    setenv ("HOME", home.get().getFullPathName().toRawUTF8(), 1);
    juce::String error;
    const auto plugin = pelmora::hosting::load ({ Format::lv2, PELMORA_LV2_BUNDLE }, 48000.0, 512, error);
    setenv ("HOME", ownHome.toRawUTF8(), 1);

    EXPECT_EQ (plugin, nullptr);
    EXPECT_TRUE (error.contains (installed.getFullPathName())) << error;
}
