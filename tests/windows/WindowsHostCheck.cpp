// Loads the Windows build of the plug-in as a VST3 host does and checks what
// the host gets: identity, parameters, a state round trip and audio. With
// --editor-image it also opens the editor in a window on the desktop and
// saves a picture of that window.
// Built with MinGW-w64 and run under Wine.
#include "CheckReport.h"
#include "hosting/HostedPlugin.h"

#include <PelmoraVersion.h>
#include "theme/Palette.h"

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

namespace
{
using pelmora::hosting::ControlledPlayHead;
using pelmora::windows_checks::Checks;
using pelmora::windows_checks::writePng;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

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
    auto plugin = pelmora::hosting::loadVst3 (bundle, sampleRate, blockSize, error);
    checks.expect (plugin != nullptr, "loads " + bundle + (error.isEmpty() ? "" : " (" + error + ")"));
    return plugin;
}

void checkIdentity (Checks& checks, const juce::String& bundle)
{
    const auto description = pelmora::hosting::describeVst3 (bundle);
    checks.expect (description != nullptr, "the module describes a plug-in");
    if (description == nullptr)
        return;

    checks.expectEqual (description->name, "TWK Pelmora", "name");
    checks.expectEqual (description->manufacturerName, "Tarnwick", "maker");
    checks.expectEqual (description->version, PELMORA_VERSION_STRING, "version");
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
    checks.expect (plugin.getBusCount (false) == 6 && plugin.getChannelCountOfBus (false, 0) == 2,
                   "a stereo main output and five part buses (" + juce::String (plugin.getBusCount (false)) + " in all)");
    int bus = 1;
    for (const auto* name : { "Kick", "Clap", "Hats", "Stabs", "Space" })
    {
        const auto* part = plugin.getBus (false, bus++);
        checks.expect (part != nullptr && part->getName() == name && ! part->isEnabled(),
                       juce::String ("part bus \"") + name + "\" there, off until the host turns it on");
    }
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
        { "Kick level", "0.0 dB" },
        { "Volume", "-4.0 dB" },
        { "Tempo", "124 BPM" },
        { "Swing", "15 %" },
        { "Key", "A" },
        { "Stabs sound", "Deep Chord" },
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

// Renders blocks with the play head playing (or stopped) at 128 BPM from
// beat 0, and gives the largest magnitude of each block. Notes the blocks
// whose samples are not finite or leave -1..1, and MIDI the plug-in sends.
struct RenderResult
{
    std::vector<float> peaks;
    bool finiteAndInRange = true;
    bool sentMidi = false;
};

RenderResult render (juce::AudioPluginInstance& plugin, ControlledPlayHead& playHead, bool playing, int numBlocks)
{
    constexpr double bpm = 128.0;
    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    RenderResult result;

    for (int block = 0; block < numBlocks; ++block)
    {
        playHead.set (playing, bpm, playing ? block * blockSize * bpm / 60.0 / sampleRate : 16.0);
        buffer.clear();
        midi.clear();
        // incoming notes are ignored by the plug-in
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0);
        plugin.processBlock (buffer, midi);
        result.sentMidi = result.sentMidi || ! midi.isEmpty();

        float peak = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const float sample = buffer.getSample (channel, i);
                result.finiteAndInRange = result.finiteAndInRange && std::isfinite (sample) && std::abs (sample) <= 1.0f;
                peak = juce::jmax (peak, std::abs (sample));
            }
        result.peaks.push_back (peak);
    }
    return result;
}

void checkAudio (Checks& checks, juce::AudioPluginInstance& plugin)
{
    ControlledPlayHead playHead;
    plugin.setPlayHead (&playHead);
    plugin.prepareToPlay (sampleRate, blockSize);

    // four bars at 128 BPM with the host's transport playing, then the host
    // stops (the preview is off): what rings out decays and nothing new starts
    const int barsOfBlocks = (int) std::ceil (16.0 * 60.0 / 128.0 * sampleRate / blockSize);
    const auto playing = render (plugin, playHead, true, barsOfBlocks);
    const auto stopped = render (plugin, playHead, false, 800);

    plugin.releaseResources();
    plugin.setPlayHead (nullptr);

    const float playingPeak = *std::max_element (playing.peaks.begin(), playing.peaks.end());
    const float lateStoppedPeak = *std::max_element (stopped.peaks.begin() + 400, stopped.peaks.end());

    checks.expect (playing.finiteAndInRange && stopped.finiteAndInRange, "every sample is finite and within -1..1");
    checks.expect (playingPeak > 0.1f, "the groove is heard while the host plays (peak " + juce::String (playingPeak, 3) + ")");
    checks.expect (stopped.peaks.back() < 1.0e-4f && lateStoppedPeak < 0.01f,
                   "after the host stops only the tails ring, then silence (last peak "
                       + juce::String (stopped.peaks.back(), 6) + ")");
    checks.expect (! playing.sentMidi && ! stopped.sentMidi, "sends no MIDI");
}
bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
        && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

void checkPixel (Checks& checks, const juce::Image& image, juce::Point<int> at, juce::Colour expected,
                 const juce::String& what, int tolerance = 3)
{
    const auto actual = image.getPixelAt (at.x, at.y);
    checks.expect (closeTo (actual, expected, tolerance),
                   what + " at " + at.toString() + " is #" + expected.toDisplayString (false)
                       + " (got #" + actual.toDisplayString (false) + ")");
}

// What the native window shows, read back through the window's device context
// (the editor's own window is a child of the host's window, so it is in there).
// JUCE's Windows windows pass their repaints on at the display's vertical
// blank; Wine on a virtual display has no display adapter to report one, so
// the host asks for the whole window, children included, to be drawn now.
juce::Image snapshotOfWindow (juce::Component& window, const std::function<void()>& betweenRedraws)
{
    const auto hwnd = (HWND) window.getWindowHandle();
    for (int round = 0; round < 3; ++round)
    {
        betweenRedraws();
        RedrawWindow (hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }
    return juce::createSnapshotOfNativeWindow (hwnd);
}

// Opens the editor as a host does, in a window of its own on the desktop,
// while the host plays, and saves the picture of the window's client area.
void checkEditorPicture (Checks& checks, juce::AudioPluginInstance& plugin, const juce::File& imageFile)
{
    ControlledPlayHead playHead;
    plugin.setPlayHead (&playHead);
    plugin.prepareToPlay (sampleRate, blockSize);
    render (plugin, playHead, true, 40);

    // the pointer away from the window, so no tooltip covers the picture
    juce::Desktop::setMousePosition ({ 1900, 1060 });
    const auto play = [&] { render (plugin, playHead, true, 10); };

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    checks.expect (editor != nullptr, "opens its editor");
    if (editor != nullptr)
    {
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setTopLeftPosition (0, 0);
        editor->setVisible (true);
        checks.expect (editor->getWidth() == 1120 && editor->getHeight() == 744,
                       "the editor's window is 1120 x 744 (" + editor->getBounds().toString() + ")");

        const auto first = snapshotOfWindow (*editor, play);
        // a second of play with the editor's timer running, so the stage is lit
        for (int i = 0; i < 10; ++i)
        {
            play();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        }

        const auto image = snapshotOfWindow (*editor, play);
        writePng (image, imageFile);
        // the editor's timer runs and what it draws reaches the screen: the stage moved
        int changed = 0, sampled = 0;
        for (int y = 90; y < 428; y += 4)
            for (int x = 22; x < 1098; x += 4, ++sampled)
                changed += image.getPixelAt (x, y) != first.getPixelAt (x, y) ? 1 : 0;
        checks.expect (changed > 500, "the stage is animated while the host plays (" + juce::String (changed) + " of " + juce::String (sampled) + " sampled pixels changed)");
        checks.expect (imageFile.getSize() > 0, "saved the editor's picture to " + imageFile.getFullPathName());
        checks.expect (image.getWidth() >= 1120 && image.getHeight() >= 744,
                       "the picture holds the whole editor (" + juce::String (image.getWidth()) + " x "
                           + juce::String (image.getHeight()) + ")");

        if (image.getWidth() >= 1120 && image.getHeight() >= 744)
        {
            // the same places the Linux pictures are checked at
            checkPixel (checks, image, { 5, 300 }, pelmora::theme::background, "the window background");
            checkPixel (checks, image, { 600, 20 }, pelmora::theme::header, "the header band");
            checkPixel (checks, image, { 213, 560 }, pelmora::theme::outline, "the divider before the Clap column", 12);
        }
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    plugin.releaseResources();
    plugin.setPlayHead (nullptr);
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (argv[i]);

    juce::String editorImage;
    if (arguments.size() == 3 && arguments[0] == "--editor-image")
    {
        editorImage = arguments[1];
        arguments.removeRange (0, 2);
    }

    if (arguments.size() != 1)
    {
        std::cerr << "usage: pelmora_windows_host_check [--editor-image <picture.png>] <path to TWK Pelmora.vst3>"
                  << std::endl;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::String bundle = juce::File (arguments[0]).getFullPathName();
    Checks checks;

    if (editorImage.isNotEmpty())
    {
        if (auto plugin = load (checks, bundle))
            checkEditorPicture (checks, *plugin, juce::File (editorImage));
        return checks.finish();
    }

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
