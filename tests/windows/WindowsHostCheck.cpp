// Loads the Windows build of the plug-in as a VST3 host does and checks what
// the host gets: identity, parameters, a state round trip and audio.
// Built with MinGW-w64 and run under Wine; GoogleTest is not available for
// that toolchain, so the checks are plain and end with "N passed, M failed".
#include "support/HostedPlugin.h"

#include <cmath>
#include <iostream>

namespace
{
using pelmora::test::ControlledPlayHead;

// While the voices are silent placeholders the groove renders silence; once
// they make sound, the audio check also asserts that the playing groove is
// heard.
constexpr bool voicesMakeSound = false;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

class Checks
{
public:
    void expect (bool ok, const juce::String& what)
    {
        ++(ok ? passed : failed);
        std::cout << (ok ? "ok      " : "FAILED  ") << what << std::endl;
    }

    void expectEqual (const juce::String& actual, const juce::String& expected, const juce::String& what)
    {
        expect (actual == expected, what + " is \"" + expected + "\"" + (actual == expected ? "" : " (got \"" + actual + "\")"));
    }

    void note (const juce::String& text) { std::cout << "note    " << text << std::endl; }

    int finish() const
    {
        std::cout << passed << " passed, " << failed << " failed" << std::endl;
        return failed == 0 && passed > 0 ? 0 : 1;
    }

private:
    int passed = 0, failed = 0;
};

// The names a host lists, in order: the plug-in's 24 parameters, then the
// bypass switch that the VST3 wrapper adds.
const juce::StringArray expectedParameterNames {
    "Kick on", "Kick sound", "Kick rhythm", "Kick level",
    "Clap on", "Clap sound", "Clap rhythm", "Clap level",
    "Hats on", "Hats sound", "Hats rhythm", "Hats level",
    "Stabs on", "Stabs sound", "Stabs rhythm", "Stabs level",
    "Chords", "Key", "Bars", "Swing", "Space", "Tempo", "Lights", "Volume",
    "Bypass"
};

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
            return parameter;
    return nullptr;
}

std::unique_ptr<juce::AudioPluginInstance> load (Checks& checks, const juce::String& bundle)
{
    juce::String error;
    auto plugin = pelmora::test::loadVst3 (bundle, sampleRate, blockSize, error);
    checks.expect (plugin != nullptr, "loads " + bundle + (error.isEmpty() ? "" : " (" + error + ")"));
    return plugin;
}

void checkIdentity (Checks& checks, const juce::String& bundle)
{
    const auto description = pelmora::test::describeVst3 (bundle);
    checks.expect (description != nullptr, "the module describes a plug-in");
    if (description == nullptr)
        return;

    checks.expectEqual (description->name, "TWK Pelmora", "name");
    checks.expectEqual (description->manufacturerName, "Tarnwick", "maker");
    checks.expectEqual (description->version, "1.1.0", "version");
    checks.expectEqual (description->pluginFormatName, "VST3", "format");
    checks.expect (description->category.contains ("Instrument") && description->category.contains ("Drum"),
                   "category has Instrument and Drum (\"" + description->category + "\")");
    checks.expect (description->isInstrument, "is an instrument");
    checks.expect (description->numOutputChannels == 2, "stereo output (" + juce::String (description->numOutputChannels) + " channels)");
    checks.expect (description->numInputChannels == 0, "no audio input (" + juce::String (description->numInputChannels) + " channels)");
}

void checkInstance (Checks& checks, juce::AudioPluginInstance& plugin)
{
    checks.expectEqual (plugin.getName(), "TWK Pelmora", "instance name");
    checks.expect (plugin.getBusCount (true) == 0, "no input bus");
    checks.expect (plugin.getBusCount (false) == 1 && plugin.getChannelCountOfBus (false, 0) == 2, "one stereo output bus");
    checks.expect (plugin.acceptsMidi() && ! plugin.producesMidi(), "takes MIDI in, sends none");
    checks.expect (std::abs (plugin.getTailLengthSeconds() - 2.0) < 0.01,
                   "tail of 2 seconds (" + juce::String (plugin.getTailLengthSeconds()) + ")");
    // JUCE's VST3 wrapper publishes a program list only for more than one
    // program, so a VST3 host sees none of the plug-in's single "Default".
    checks.note ("programs seen by the host: " + juce::String (plugin.getNumPrograms()));
    checks.expect (plugin.hasEditor(), "has an editor");
}

void checkParameters (Checks& checks, juce::AudioPluginInstance& plugin)
{
    const auto& parameters = plugin.getParameters();
    checks.expect (parameters.size() == expectedParameterNames.size(),
                   "24 parameters and Bypass (" + juce::String (parameters.size()) + " in all)");

    juce::StringArray names;
    for (auto* parameter : parameters)
        names.add (parameter->getName (64));
    checks.expect (names == expectedParameterNames, "parameters in order: " + names.joinIntoString (", "));

    // a few default value texts, as the host shows them
    const std::pair<const char*, const char*> defaultTexts[] = {
        { "Kick level", "0.0 dB" }, { "Volume", "-4.0 dB" }, { "Tempo", "124 BPM" },
        { "Swing", "15 %" },        { "Key", "A" },          { "Stabs sound", "Deep Chord" },
    };
    for (const auto& [name, text] : defaultTexts)
        if (auto* parameter = parameterNamed (plugin, name))
            checks.expectEqual (parameter->getCurrentValueAsText(), text, juce::String (name) + " by default");
        else
            checks.expect (false, juce::String ("has a parameter ") + name);
}

void setNormalised (juce::AudioPluginInstance& plugin, const juce::String& name, float value)
{
    if (auto* parameter = parameterNamed (plugin, name))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }
}

void checkStateRoundTrip (Checks& checks, juce::AudioPluginInstance& source, juce::AudioPluginInstance& target)
{
    // values away from the defaults, on a bool, a choice and two floats
    setNormalised (source, "Clap on", 0.0f);
    setNormalised (source, "Key", 2.0f / 11.0f);
    setNormalised (source, "Tempo", 0.25f);
    setNormalised (source, "Hats level", 0.5f);

    juce::MemoryBlock state;
    source.getStateInformation (state);
    checks.expect (state.getSize() > 0, "saves a state (" + juce::String ((int) state.getSize()) + " bytes)");
    target.setStateInformation (state.getData(), (int) state.getSize());

    const auto& from = source.getParameters();
    const auto& to = target.getParameters();
    int differing = 0;
    for (int i = 0; i < juce::jmin (from.size(), to.size()); ++i)
        if (std::abs (from[i]->getValue() - to[i]->getValue()) > 1.0e-6f)
        {
            ++differing;
            checks.note (from[i]->getName (64) + ": " + from[i]->getCurrentValueAsText() + " saved, "
                         + to[i]->getCurrentValueAsText() + " restored");
        }
    checks.expect (differing == 0, "a second instance restores every parameter value");

    for (const auto& [name, text] : { std::pair<const char*, const char*> { "Clap on", "Off" }, { "Key", "D" }, { "Tempo", "100 BPM" } })
        if (auto* parameter = parameterNamed (target, name))
            checks.expectEqual (parameter->getCurrentValueAsText(), text, juce::String ("restored ") + name);
}

void checkAudio (Checks& checks, juce::AudioPluginInstance& plugin)
{
    ControlledPlayHead playHead;
    plugin.setPlayHead (&playHead);
    plugin.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;

    // four bars at 128 BPM, with the host's transport playing from the start
    constexpr double bpm = 128.0;
    const int numBlocks = (int) std::ceil (16.0 * 60.0 / bpm * sampleRate / blockSize);
    bool finite = true;
    float peak = 0.0f;

    for (int block = 0; block < numBlocks; ++block)
    {
        playHead.set (true, bpm, block * blockSize * bpm / 60.0 / sampleRate);
        buffer.clear();
        midi.clear();
        plugin.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const float sample = buffer.getSample (channel, i);
                finite = finite && std::isfinite (sample);
                peak = juce::jmax (peak, std::abs (sample));
            }
    }

    plugin.releaseResources();
    plugin.setPlayHead (nullptr);

    checks.expect (finite, "four bars at 128 BPM render finite samples");
    checks.expect (peak <= 1.0f, "output stays within -1..1 (peak " + juce::String (peak, 4) + ")");
    if (voicesMakeSound)
        checks.expect (peak > 0.01f, "the playing groove is heard (peak " + juce::String (peak, 4) + ")");
    else
        checks.note ("peak while playing: " + juce::String (peak, 4));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: pelmora_windows_host_check <path to TWK Pelmora.vst3>" << std::endl;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::String bundle = juce::File (juce::String (argv[1])).getFullPathName();
    Checks checks;

    checkIdentity (checks, bundle);

    if (auto first = load (checks, bundle))
    {
        checkInstance (checks, *first);
        checkParameters (checks, *first);

        if (auto second = load (checks, bundle))
            checkStateRoundTrip (checks, *first, *second);

        checkAudio (checks, *first);
    }

    return checks.finish();
}
