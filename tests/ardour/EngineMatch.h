#pragma once

#include "Capture.h"

namespace pelmora::ardour
{
// How far what Ardour played is from the groove engine's own rendering of the
// same stretch of timeline (started afresh with the default settings), in dB:
// the energy of the difference between their spectra against the rendering's.
// The spectra are semitone by semitone from G2 to B6 over 85 ms frames, so the
// chords of the bar count, and sample offsets far below a frame do not: Ardour
// rounds the musical position it gives a plug-in to its tick grid.
double spectralDistanceToEngine (const Capture& capture, const Capture::Roll& roll, double bpm);
} // namespace pelmora::ardour
