#pragma once

#include "engine/GrooveSettings.h"

#include <juce_core/juce_core.h>

namespace pelmora
{
// What an export holds: 0 = the whole loop, 1..4 = Kick, Clap, Hats or Stabs alone.
// Values outside 0..4 are clamped into that range.
constexpr int exportWholeLoop = 0;
constexpr int numExportParts = 5;

// The file name of an export, without extension, e.g. "TWK Pelmora Loop Am 124 BPM".
// Exports that hold chords (the loop and the stabs) carry the key in their name.
juce::String fileName (const GrooveSettings& settings, int part, double bpm);

// The settings an export renders: for a single part, that part alone is switched on,
// whatever its own switch says; the whole loop keeps the switches as they are.
GrooveSettings soloCopy (const GrooveSettings& settings, int part);

// The tempo an export uses: the host's tempo when it reports one, else the Tempo parameter.
double exportTempo (double hostBpm, float tempoParameter);
} // namespace pelmora
