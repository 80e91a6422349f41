#pragma once

#include "vocabulary/Parts.h"

#include <algorithm>
#include <array>

namespace pelmora
{
// What RANDOM leaves alone: any of the four parts (its sound and its rhythm),
// by part index, and the chord progression after them.
struct RandomKeeps
{
    static constexpr int chords = numParts;
    static constexpr int count = numParts + 1;

    std::array<bool, count> kept {};

    bool isKept (int keep) const noexcept { return keep >= 0 && keep < count && kept[(size_t) keep]; }
    bool everything() const noexcept
    {
        return std::all_of (kept.begin(), kept.end(), [] (bool k) { return k; });
    }
};
} // namespace pelmora
