#pragma once

namespace pelmora
{
// One chord of a progression, relative to the key's root.
struct ChordEntry
{
    int rootOffset;   // semitones above the key's root
    int intervals[5]; // semitones above the chord's root
    int noteCount;    // 4 or 5
};

inline constexpr int numProgressions = 6;
inline constexpr int chordSlots = 4;

// The chord for (progression, slot): the progression clamped to 0..5, the slot taken modulo 4.
const ChordEntry& chordEntry (int progression, int slot);
} // namespace pelmora
