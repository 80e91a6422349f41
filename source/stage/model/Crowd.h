#pragma once

#include "Dancer.h"

#include <vector>

namespace pelmora
{
namespace crowd
{
inline constexpr int numRows = 3;
inline constexpr int dancersPerRow[numRows] = { 22, 15, 9 };
inline constexpr int numDancers = 22 + 15 + 9;
} // namespace crowd

// The three rows of dancers for a view of the given width, back row first.
// The random stream has a fixed seed, so the same width always gives the same crowd.
std::vector<Dancer> buildCrowd (float viewWidth);
} // namespace pelmora
