#include "Patterns.h"

#include "GrooveSettings.h"

#include <algorithm>

namespace pelmora
{
namespace
{
constexpr const char* kickPatterns[] = {
    "x...x...x...x...x...x...x...x...", // Four on the floor
    "x...x...x...x...x...x...x...x.o.", // Four + pickup
    "x...x...x..ox...x...x...x..ox.o.", // Shuffle kick
    "x.......x.......x.......x...x...", // Half time
};

constexpr const char* clapPatterns[] = {
    "....x.......x.......x.......x...", // 2 & 4
    "....x.......x.g.....x.......x..g", // 2 & 4 + ghosts
    "............x...............x...", // Only 4
    "....x.......x.......x.......x.oo", // 2 & 4 + fill
};

constexpr const char* hatPatterns[] = {
    "..O...O...O...O...O...O...O...O.", // Offbeat open
    "gcOcgcOcgcOcgcOcgcOcgcOcgcOcgcOc", // 16ths + open
    "..Oc..Oc..Oc..Oc..Oc..Oc..Oc..Oc", // Swing offbeat
    "g.c.g.c.g.c.g.c.g.c.g.c.g.c.g.c.", // Tight 8ths
};

constexpr const char* stabPatterns[] = {
    "..2...2...2...2...2...2...2...2.", // Offbeats
    "2..2..2...2..2..2..2..2...2.2..2", // Chicago
    "3...2..3...2....3...2..3..2.2...", // Deep sync
    "1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.", // Pumping 8ths
    "f...............f...............", // Long chords
    "..2...2...2..1.1..2...2...3.....", // Call & answer
};
} // namespace

int numPatterns (int part)
{
    return part == stabsPart ? 6 : 4;
}

const char* patternFor (int part, int index)
{
    const int clamped = std::clamp (index, 0, numPatterns (part) - 1);

    switch (part)
    {
        case 0: return kickPatterns[clamped];
        case 1: return clapPatterns[clamped];
        case 2: return hatPatterns[clamped];
        default: return stabPatterns[clamped];
    }
}
} // namespace pelmora
