#pragma once

#include "PluginHarness.h"

#include <vector>

namespace pelmora::validate
{
// A named way for a host's transport to behave, applied block by block to the play head.
struct PlayHeadScript
{
    juce::String name;
    PluginHarness::BeforeBlock apply;
};

// Transport playing at `bpm` from `startBeats`, advancing with every block.
PlayHeadScript playingAt (double bpm, double startBeats = 0.0);

// Every way of the list below: jumps, loops, backwards, no position, stopped,
// playing without a position, odd tempos, pre-roll, non-finite and huge positions,
// start and stop.
std::vector<PlayHeadScript> awkwardPlayHeads (juce::int64 seed);

// The tempos hosts have been seen to report, sensible or not.
std::vector<double> oddTempos();
} // namespace pelmora::validate
