// The built TWK Pelmora.vst3, loaded through JUCE's VST3 hosting as a DAW loads it.
#include "hosting/HostedPlugin.h"

#include <PelmoraVersion.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using pelmora::hosting::ControlledPlayHead;

const juce::String bundlePath = PELMORA_VST3_BUNDLE;

std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
{
    juce::String error;
    auto plugin = pelmora::hosting::loadVst3 (bundlePath, sampleRate, blockSize, error);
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

juce::MemoryBlock hostStateWithComponentChunk (const juce::MemoryBlock& chunk)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (chunk.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}
} // namespace

TEST (HostedPlugin, AHostScanningTheBundleSeesOneInstrument)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundlePath);
    ASSERT_EQ (types.size(), 1);

    const auto& d = *types[0];
    EXPECT_EQ (d.name, "TWK Pelmora");
    EXPECT_EQ (d.manufacturerName, "Tarnwick");
    EXPECT_EQ (d.version, PELMORA_VERSION_STRING);
    EXPECT_TRUE (d.category.contains ("Instrument"));
    EXPECT_TRUE (d.category.contains ("Drum"));
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
    EXPECT_EQ (d.pluginFormatName, "VST3");
}

TEST (HostedPlugin, ParametersInOrderWithTheirDefaultTextsThenBypass)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const std::pair<const char*, const char*> expected[] = {
        { "Kick on", "On" }, { "Kick sound", "Classic House" }, { "Kick rhythm", "Four on the floor" }, { "Kick level", "0.0 dB" },
        { "Clap on", "On" }, { "Clap sound", "Classic Clap" }, { "Clap rhythm", "2 & 4" }, { "Clap level", "-4.0 dB" },
        { "Hats on", "On" }, { "Hats sound", "Crisp" }, { "Hats rhythm", "Offbeat open" }, { "Hats level", "-6.0 dB" },
        { "Stabs on", "On" }, { "Stabs sound", "Deep Chord" }, { "Stabs rhythm", "Offbeats" }, { "Stabs level", "-3.0 dB" },
        { "Chords", "Deep minor" }, { "Key", "A" }, { "Bars", "4" }, { "Swing", "15 %" }, { "Space", "25 %" },
        { "Tempo", "124 BPM" }, { "Lights", "Full" }, { "Volume", "-4.0 dB" },
    };

    const auto& params = plugin->getParameters();
    ASSERT_EQ (params.size(), 25);
    for (int i = 0; i < 24; ++i)
    {
        EXPECT_EQ (params[i]->getName (100), expected[i].first) << i;
        EXPECT_EQ (params[i]->getCurrentValueAsText(), expected[i].second) << i;
        EXPECT_TRUE (params[i]->isAutomatable()) << i;
    }
    EXPECT_EQ (params[24]->getName (100), "Bypass");
    EXPECT_EQ (plugin->getBypassParameter(), params[24]);

    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 2.0);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
}

TEST (HostedPlugin, StateSavedFromOneInstanceRestoresIntoAnother)
{
    auto a = load();
    auto b = load();
    ASSERT_TRUE (a != nullptr && b != nullptr);

    juce::Random random (42);
    for (int i = 0; i < 24; ++i)
        a->getParameters()[i]->setValueNotifyingHost (random.nextFloat());

    juce::MemoryBlock state;
    a->getStateInformation (state);
    b->setStateInformation (state.getData(), (int) state.getSize());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (values (*b), values (*a));
    EXPECT_NE (values (*b), values (*load())) << "the restore changed something";
}

// What the host sees of every parameter: its normalised value and that value's text.
std::vector<std::pair<float, juce::String>> hostView (juce::AudioPluginInstance& plugin)
{
    std::vector<std::pair<float, juce::String>> view;
    for (int i = 0; i < 24; ++i)
    {
        auto* p = plugin.getParameters()[i];
        view.emplace_back (p->getValue(), p->getText (p->getValue(), 100));
    }
    return view;
}

void setByName (juce::AudioPluginInstance& plugin, const std::vector<std::pair<const char*, float>>& values)
{
    for (const auto& [name, value] : values)
        parameterNamed (plugin, name)->setValueNotifyingHost (value);
}

// A restore leaves every parameter at exactly the value the state holds, as the host
// sees it, whatever the host set before: also a switch the host left at an in-between
// value that reads the same as the restored one (0.7 reads On).
TEST (HostedPlugin, ARestoreSetsEveryParameterToExactlyTheValueTheStateHolds)
{
    const std::vector<std::pair<const char*, float>> switchesOff = {
        { "Kick on", 0.0f }, { "Clap on", 0.0f }, { "Hats on", 0.0f }, { "Stabs on", 0.0f } };
    const std::vector<std::pair<const char*, float>> inBetweenOn = {
        { "Kick on", 0.7f }, { "Clap on", 0.7f }, { "Hats on", 0.7f }, { "Stabs on", 0.51f },
        { "Key", 0.83f },     // reads A, as the default
        { "Swing", 0.151f },  // reads 15 %, as the default
        { "Volume", 0.6f } };
    const std::vector<std::pair<const char*, float>> inBetweenOff = {
        { "Kick on", 0.3f }, { "Clap on", 0.3f }, { "Hats on", 0.49f }, { "Stabs on", 0.1f }, { "Bars", 0.9f } };

    auto defaults = load();
    auto off = load();
    ASSERT_TRUE (defaults != nullptr && off != nullptr);
    setByName (*off, switchesOff);

    juce::MemoryBlock defaultState, offState;
    defaults->getStateInformation (defaultState);
    off->getStateInformation (offState);

    // A block of our own with one switch missing and another not a finite number: both restore their defaults.
    const juce::String partial = R"(<TWKPelmora><PARAM id="pm_hats_on" value="nan"/><PARAM id="pm_swing"/></TWKPelmora>)";
    juce::MemoryBlock partialChunk;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (partial), partialChunk);
    const auto partialState = hostStateWithComponentChunk (partialChunk);

    struct Case { const char* label; const std::vector<std::pair<const char*, float>>& before; const juce::MemoryBlock& state; juce::AudioPluginInstance& expected; };
    const Case cases[] = {
        { "defaults after in-between values that read the same", inBetweenOn, defaultState, *defaults },
        { "switches off after in-between values that read Off", inBetweenOff, offState, *off },
        { "a partial block after in-between values", inBetweenOn, partialState, *defaults },
    };

    for (const auto& c : cases)
    {
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        setByName (*plugin, c.before);
        plugin->setStateInformation (c.state.getData(), (int) c.state.getSize());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        const auto seen = hostView (*plugin);
        const auto expected = hostView (c.expected);
        for (size_t i = 0; i < seen.size(); ++i)
        {
            EXPECT_EQ (seen[i].first, expected[i].first) << c.label << ": " << plugin->getParameters()[(int) i]->getName (100);
            EXPECT_EQ (seen[i].second, expected[i].second) << c.label << ": " << plugin->getParameters()[(int) i]->getName (100);
        }

        // The state the plug-in saves next holds the same values.
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        auto again = load();
        again->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (hostView (*again), expected) << c.label;
    }
}

TEST (HostedPlugin, StateChunksThatAreNotOurStateChangeNothing)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    parameterNamed (*plugin, "Key")->setValueNotifyingHost (0.5f);
    parameterNamed (*plugin, "Volume")->setValueNotifyingHost (0.25f);
    const auto before = values (*plugin);

    const juce::String otherRoot = R"(<SomeOtherPlugin><PARAM id="pm_key" value="1"/></SomeOtherPlugin>)";
    juce::MemoryBlock otherRootBlock;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (otherRoot), otherRootBlock);

    juce::Random random (3);
    juce::MemoryBlock garbage (777);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());

    for (const auto& chunk : { juce::MemoryBlock(), garbage, otherRootBlock, juce::MemoryBlock ("VC2!\xff\xff\xff\xff<x>", 11) })
    {
        const auto state = hostStateWithComponentChunk (chunk);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (values (*plugin), before);
    }
}

TEST (HostedPlugin, ProcessesFiniteAudioWithAPlayHeadTheTestControls)
{
    auto plugin = load (44100.0, 256);
    ASSERT_NE (plugin, nullptr);
    ControlledPlayHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (44100.0, 256);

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

TEST (HostedPlugin, PlaysTheGrooveWhileTheHostPlaysAndOnlyTailsAfterItStops)
{
    auto plugin = load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    ControlledPlayHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (48000.0, 512);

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

TEST (HostedPlugin, TheBundleCarriesThePluginsAndTheFontsLicences)
{
    const auto licences = juce::File (bundlePath).getChildFile ("Contents/Resources/licenses");
    for (const char* name : { "GPL-3.txt", "Inter-OFL.txt", "SpaceGrotesk-OFL.txt", "README.txt" })
        EXPECT_TRUE (licences.getChildFile (name).existsAsFile()) << name;
    EXPECT_TRUE (licences.getChildFile ("Inter-OFL.txt").loadFileAsString().contains ("SIL OPEN FONT LICENSE Version 1.1"));
}
