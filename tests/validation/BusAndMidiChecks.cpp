// A mono output bus, and MIDI input, which the plug-in ignores: the audio of two
// instances, one of them flooded with MIDI, stays bit-identical.
#include "CheckContext.h"
#include "PlayHeadScripts.h"

namespace pelmora::validate
{
namespace
{
void monoOutput (CheckContext& context)
{
    if (context.validatesLv2())
    {
        context.note ("an LV2 plug-in's ports are its layout: a host with one channel takes one output port");
        return;
    }

    auto harness = context.open (48000.0, 512);
    if (harness == nullptr)
        return;

    auto& plugin = harness->plugin();
    harness->release();
    auto layout = plugin.getBusesLayout();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    const bool accepted = plugin.setBusesLayout (layout);
    context.expect (accepted, "the plug-in refused a mono output");
    if (! accepted)
        return;

    harness->prepare (48000.0, 512);
    harness->beforeBlock = playingAt (124.0).apply;
    harness->processBlocks (context.byLevel (200, 800, 4000), [&] (juce::int64) { return 1 + context.random.nextInt (512); });
    const auto stats = harness->takeStats();
    context.expectClean (stats, "mono output");
    context.expect (stats.peak > 0.01f, "the mono output was silent");

    harness->release();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    context.expect (plugin.setBusesLayout (layout), "the plug-in refused to go back to stereo");
}

void addRandomMidi (juce::MidiBuffer& midi, juce::Random& random, int numSamples)
{
    for (int i = random.nextInt (6); --i >= 0;)
    {
        const int at = random.nextInt (numSamples);
        const int channel = 1 + random.nextInt (16);
        switch (random.nextInt (6))
        {
            case 0: midi.addEvent (juce::MidiMessage::noteOn (channel, random.nextInt (128), (juce::uint8) random.nextInt (128)), at); break;
            case 1: midi.addEvent (juce::MidiMessage::noteOff (channel, random.nextInt (128)), at); break;
            case 2: midi.addEvent (juce::MidiMessage::controllerEvent (channel, random.nextInt (128), random.nextInt (128)), at); break;
            case 3: midi.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)), at); break;
            case 4: midi.addEvent (juce::MidiMessage::allNotesOff (channel), at); break;
            default: midi.addEvent (juce::MidiMessage::programChange (channel, random.nextInt (128)), at); break;
        }
    }
}

void midiIsIgnored (CheckContext& context)
{
    auto plain = context.open (44100.0, 512), flooded = context.open (44100.0, 512);
    if (plain == nullptr || flooded == nullptr)
        return;

    plain->beforeBlock = playingAt (124.0).apply;
    auto transport = playingAt (124.0).apply;
    juce::Random random (context.options.seed);
    flooded->beforeBlock = [&] (PluginHarness& h, juce::int64 block, int n) {
        transport (h, block, n);
        addRandomMidi (h.midiIn, random, n);
    };

    int differingBlocks = 0;
    const int blocks = context.byLevel (400, 2000, 10000);
    for (int block = 0; block < blocks; ++block)
    {
        const int n = 1 + context.random.nextInt (512);
        plain->process (n);
        flooded->process (n);
        for (int c = 0; c < 2; ++c)
            if (std::memcmp (plain->lastOutput().getReadPointer (c), flooded->lastOutput().getReadPointer (c), sizeof (float) * (size_t) n) != 0)
            {
                ++differingBlocks;
                break;
            }
    }

    context.expect (differingBlocks == 0, juce::String (differingBlocks) + " of " + juce::String (blocks) + " blocks differ between an instance given MIDI and one given none");
    const auto stats = flooded->takeStats();
    context.expectClean (stats, "MIDI input");
    context.expectClean (plain->takeStats(), "the instance without MIDI");
    context.expect (stats.peak > 0.01f, "nothing sounded");
}
} // namespace

void addBusAndMidiChecks (std::vector<Check>& checks)
{
    checks.push_back ({ "mono-output", "a mono output bus", monoOutput });
    checks.push_back ({ "midi-input-ignored", "two instances, one flooded with MIDI, produce bit-identical audio", midiIsIgnored });
}
} // namespace pelmora::validate
