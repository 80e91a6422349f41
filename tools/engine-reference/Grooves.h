#pragma once

#include "engine/GrooveSettings.h"

#include <string>
#include <vector>

// The grooves the engine is measured and checked with: the default one, a busy
// one and one heavy on pads. The benchmark, the render driver and the engine's
// reference renders all take them from here.
namespace pelmora::grooves
{
constexpr double sampleRate = 48000.0;
constexpr double bpm = 124.0;
constexpr int blockSize = 512;

struct Groove
{
    std::string name;
    GrooveSettings settings;
    GrooveMix mix;
};

GrooveSettings busySettings();
GrooveSettings padSettings();
GrooveMix mixWithSpace (float space);

// "default", "busy" and "pad", in that order.
std::vector<Groove> measuredGrooves();

// The groove of that name; false if there is none.
bool findGroove (const std::string& name, Groove& groove);
} // namespace pelmora::grooves
