#pragma once

namespace pelmora
{
// The groove's parts, in the order of every per-part table: Kick, Clap, Hats, Stabs.
inline constexpr int numParts = 4;
inline constexpr int kickPart = 0, clapPart = 1, hatsPart = 2;
inline constexpr int stabsPart = 3; // the chords; the others are drums
} // namespace pelmora
