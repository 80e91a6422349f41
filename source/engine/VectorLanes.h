#pragma once

#include <xsimd/xsimd.hpp>

namespace pelmora
{
// Four floats side by side on the instruction set every x86-64 (or 64-bit ARM)
// processor has, for the engine's code that is vectorised without a choice of
// instruction set. Every operation works on each lane as the scalar code would.
#if XSIMD_WITH_SSE2
using BaselineArch = xsimd::sse2;
#elif XSIMD_WITH_NEON64
using BaselineArch = xsimd::neon64;
#else
 #error "The engine's vector code needs SSE2 or 64-bit NEON"
#endif

using FloatLanes = xsimd::batch<float, BaselineArch>;
static_assert (FloatLanes::size == 4, "the engine's transposes work on four lanes");

// Turns four vectors a, b, c, d into the vectors of their first, second, third
// and fourth elements.
inline void transpose (FloatLanes& a, FloatLanes& b, FloatLanes& c, FloatLanes& d) noexcept
{
    using Pairs = xsimd::batch<double, BaselineArch>;
    const auto ab0 = xsimd::bitwise_cast<Pairs> (xsimd::zip_lo (a, b)); // a0 b0 a1 b1
    const auto ab1 = xsimd::bitwise_cast<Pairs> (xsimd::zip_hi (a, b)); // a2 b2 a3 b3
    const auto cd0 = xsimd::bitwise_cast<Pairs> (xsimd::zip_lo (c, d));
    const auto cd1 = xsimd::bitwise_cast<Pairs> (xsimd::zip_hi (c, d));
    a = xsimd::bitwise_cast<FloatLanes> (xsimd::zip_lo (ab0, cd0));
    b = xsimd::bitwise_cast<FloatLanes> (xsimd::zip_hi (ab0, cd0));
    c = xsimd::bitwise_cast<FloatLanes> (xsimd::zip_lo (ab1, cd1));
    d = xsimd::bitwise_cast<FloatLanes> (xsimd::zip_hi (ab1, cd1));
}

} // namespace pelmora
