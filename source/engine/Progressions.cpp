#include "Progressions.h"

#include <algorithm>

namespace pelmora
{
namespace
{
constexpr ChordEntry minor9 (int root) { return { root, { 0, 3, 7, 10, 14 }, 5 }; }
constexpr ChordEntry minor7 (int root) { return { root, { 0, 3, 7, 10, 0 }, 4 }; }
constexpr ChordEntry major7 (int root) { return { root, { 0, 4, 7, 11, 0 }, 4 }; }
constexpr ChordEntry major6 (int root) { return { root, { 0, 4, 7, 9, 0 }, 4 }; }

constexpr ChordEntry progressions[numProgressions][chordSlots] = {
    // Deep minor
    { minor9 (0), minor9 (0), major7 (8), major6 (10) },
    // Classic house
    { minor7 (0), minor7 (5), minor7 (7), minor7 (0) },
    // Garage lift
    { minor9 (0), { 8, { 0, 4, 7, 11, 14 }, 5 }, major7 (3), major6 (10) },
    // Soulful
    { minor9 (5), minor7 (7), minor9 (0), minor9 (0) },
    // One chord
    { { 0, { 0, 3, 10, 14, 17 }, 5 }, { 0, { 0, 3, 10, 14, 17 }, 5 }, { 0, { 0, 3, 10, 14, 17 }, 5 }, { 0, { 0, 3, 10, 14, 17 }, 5 } },
    // Uplifting
    { major7 (8), { 10, { 0, 4, 7, 14, 0 }, 4 }, minor7 (0), minor9 (0) },
};
} // namespace

const ChordEntry& chordEntry (int progression, int slot)
{
    const int row = std::clamp (progression, 0, numProgressions - 1);
    const int column = ((slot % chordSlots) + chordSlots) % chordSlots;
    return progressions[row][column];
}
} // namespace pelmora
