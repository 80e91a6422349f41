#pragma once

#include "Grooves.h"
#include "engine/GrooveSettings.h"
#include "vocabulary/PartBuses.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

// The engine rendering a groove with some of its part buses active, the way the
// plug-in's block callback drives it: for the engine's own tests and for checking
// what the built plug-in puts on its buses.
namespace pelmora::grooves
{
using ActiveBuses = std::array<bool, numPartBuses>;

inline ActiveBuses noBuses() { return {}; }
inline ActiveBuses allBuses() { return { true, true, true, true, true }; }
inline ActiveBuses onlyBus (int bus)
{
    ActiveBuses active {};
    active[(std::size_t) bus] = true;
    return active;
}

// The layouts the part buses are checked with: none active, each alone, all five,
// and all five beside a mono main output (a host's choice; the engine renders stereo).
struct BusLayout
{
    const char* name;
    ActiveBuses active;
    bool monoMain = false;
};

struct BusCase
{
    Groove groove;
    BusLayout layout;
};

// Every checked layout over each measured groove.
std::vector<BusCase> checkedBusCases();

// A case's name in a test's report.
inline void PrintTo (const BusCase& c, std::ostream* out)
{
    *out << c.groove.name << c.layout.name;
}

using Stereo = std::array<std::vector<float>, 2>;

struct BusRender
{
    Stereo main;
    std::array<Stereo, numPartBuses> buses; // empty where the bus is inactive
};

// How the mix moves during a render: from the groove's own mix to `changed` in
// the block `changeBlock` (the engine ramps it over that block).
struct MixMove
{
    GrooveMix changed;
    int changeBlock = -1; // no change
};

// The mix with every part but those given silenced by its level (the loop, and
// with it every note's noise, stays that of the whole groove).
GrooveMix mixOfOnly (GrooveMix mix, std::initializer_list<int> parts);

// A level and the volume moved halfway through numBlocks.
MixMove levelAndVolumeMove (const GrooveMix& from, int numBlocks);

// Where the block starts, in beats, for a render playing from beat 0.
double positionOfBlock (int block, int samplesPerBlock);

// numBlocks blocks of samplesPerBlock samples at 48 kHz and 124 BPM, playing from beat 0.
BusRender renderWithBuses (const GrooveSettings& settings, const GrooveMix& mix, const MixMove& move,
                           const ActiveBuses& active, int numBlocks, int samplesPerBlock);

// What the bus carries, rendered with no bus active: its part alone and dry, or
// the difference the space makes to the clap and the stabs alone. NaN where the
// limiter bent that render (at or above its knee), which a bus does not have.
Stereo renderedAlone (const GrooveSettings& settings, const GrooveMix& mix, const MixMove& move, int bus,
                      int numBlocks, int samplesPerBlock);

// The first sample where the bus differs from the reference by more than the
// tolerance (NaNs in the reference skipped), as "side, sample: bus vs reference";
// empty when none does. Also fails a reference with fewer compared samples than one side.
std::string firstMismatch (const Stereo& bus, const Stereo& reference, float tolerance);
} // namespace pelmora::grooves
