#pragma once

#include <cstdint>

namespace pelmora
{
// The noise seed of a note, from its part and its index in the loop, so the same
// note has the same noise on every pass. Never 0.
inline std::uint32_t voiceSeed (int part, int index) noexcept
{
    const std::uint32_t seed = 0x1FE68E7Au - ((std::uint32_t) part * 0xEB2954B7u + (std::uint32_t) index * 0xC9F2A5C1u);
    return seed == 0 ? 1u : seed;
}
} // namespace pelmora
