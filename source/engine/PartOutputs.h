#pragma once

#include "vocabulary/PartBuses.h"

#include <array>

namespace pelmora
{
// Where the engine writes the parts that leave the main mix: a stereo pair per
// part and one for the space return. A bus with no channels (null) stays in the
// main mix. Choosing buses is handing pointers over: nothing is allocated.
struct PartOutputs
{
    std::array<float*, numPartBuses> left {};
    std::array<float*, numPartBuses> right {};

    bool isActive (int bus) const noexcept { return left[(size_t) bus] != nullptr && right[(size_t) bus] != nullptr; }

    bool anyActive() const noexcept
    {
        for (int bus = 0; bus < numPartBuses; ++bus)
            if (isActive (bus))
                return true;
        return false;
    }

    void setBus (int bus, float* busLeft, float* busRight) noexcept
    {
        left[(size_t) bus] = busLeft;
        right[(size_t) bus] = busRight;
    }

    // The same buses from the given sample on.
    PartOutputs advancedBy (int samples) const noexcept
    {
        PartOutputs later;
        for (int bus = 0; bus < numPartBuses; ++bus)
            if (isActive (bus))
                later.setBus (bus, left[(size_t) bus] + samples, right[(size_t) bus] + samples);
        return later;
    }
};
} // namespace pelmora
