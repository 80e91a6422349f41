#pragma once

#include "engine/GrooveSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace pelmora
{
// The loop's notes as a type-1 MIDI file at 960 ticks per quarter note: a tempo
// track, then one track per part that is on (Kick, Clap, Hats, Stabs), drums on
// channel 10 and stabs on channel 1, every track ending at the loop end.
juce::MidiFile buildMidi (const GrooveSettings& settings, double bpm);

// Writes the file as type 1, replacing an existing file and creating missing
// parent folders. Returns true only when the file was written; never throws.
bool writeMidi (const juce::File& file, const juce::MidiFile& midi);
} // namespace pelmora
