#pragma once

#include "engine/GrooveSettings.h"

#include <string>
#include <vector>

// The renders the engine's output is pinned to: the measured grooves, every sound
// of every part on its own, mix changes while playing, a stop and restart, other
// sample rates and odd block sizes.
namespace pelmora::reference
{
struct MixChange
{
    double atSeconds; // applied before the first block that starts at or after this time
    GrooveMix mix;
};

struct Pause
{
    double fromSeconds; // the transport stops at the first block starting here...
    double toSeconds;   // ...and plays on, from where it stopped, at the first block starting here
};

struct ReferenceCase
{
    std::string name;
    GrooveSettings settings;
    GrooveMix mix;
    double seconds = 8.0;
    double sampleRate = 48000.0;
    double bpm = 124.0;
    int preparedBlockSize = 512;
    std::vector<int> blockSizes { 512 }; // the host's blocks, taken in turn
    std::vector<MixChange> mixChanges;
    std::vector<Pause> pauses;
};

std::vector<ReferenceCase> referenceCases();
} // namespace pelmora::reference
