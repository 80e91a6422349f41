#pragma once

namespace pelmora
{
// Each rhythm is 32 sixteenth-note steps (two bars); a 1-bar loop uses the first
// half and a 4-bar loop plays it twice.
inline constexpr int patternSteps = 32;

int numPatterns (int part);                   // 4 for Kick, Clap, Hats; 6 for Stabs
const char* patternFor (int part, int index); // index clamped into the part's table
} // namespace pelmora
