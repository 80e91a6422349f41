// The renderer's --state takes a state block exactly as the plug-in saves it in a host:
// the same settings, rendered, give the same audio as the hosted plug-in plays.
#include "RendererRun.h"
#include "TestFolder.h"

#include "hosting/HostedPlugin.h"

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

// The component's own state block, as the plug-in handed it to the host.
juce::MemoryBlock componentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    juce::MemoryBlock component;
    if (xml != nullptr)
        if (auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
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
    const auto state = componentState (*plugin);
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
} // namespace
} // namespace pelmora
