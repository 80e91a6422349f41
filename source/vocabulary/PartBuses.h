#pragma once

#include "vocabulary/Parts.h"

namespace pelmora
{
// The plug-in's auxiliary outputs after its main one: a bus per part, then the
// space effect's return, in this order.
inline constexpr int numPartBuses = numParts + 1;
inline constexpr int spaceBus = numParts;
inline constexpr const char* partBusNames[numPartBuses] { "Kick", "Clap", "Hats", "Stabs", "Space" };
} // namespace pelmora
