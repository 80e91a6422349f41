#pragma once

#include <cstdint>

namespace pelmora
{
// White noise from a 32-bit xorshift generator (shifts 13, 17, 5). The state
// lives in the voice so every note carries its own, seeded from the note; a
// state that starts non-zero never becomes zero.
struct Noise
{
    // Advances the state and returns it read as a signed integer, scaled to [-1, 1).
    static float next (std::uint32_t& state) noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float) (std::int32_t) state * scale;
    }

    static constexpr float scale = 1.0f / 2147483648.0f; // 2^-31
};
} // namespace pelmora
