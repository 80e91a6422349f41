#pragma once

#include "GrooveSettings.h"
#include "NoteEvent.h"

namespace pelmora
{
// Turns the settings into the loop's note list (patterns, swing, chords).
void buildLoop (const GrooveSettings& settings, LoopEvents& out);

// The voiced chord that bar `bar` of the loop plays.
ChordNotes chordNotes (const GrooveSettings& settings, int bar);
} // namespace pelmora
