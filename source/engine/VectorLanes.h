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

// rows[r][i] -> columns[i * columnStride + r] for numRows rows (a multiple of
// four) and numColumns columns; columns 16-byte aligned, columnStride a
// multiple of four.
inline void transposeToColumns (const float* const* rows, float* columns, int columnStride, int numRows,
                                int numColumns) noexcept
{
    const int whole = numColumns & ~3;
    for (int r = 0; r < numRows; r += 4)
    {
        const float* in[4] { rows[r], rows[r + 1], rows[r + 2], rows[r + 3] };
        for (int i = 0; i < whole; i += 4)
        {
            auto a = FloatLanes::load_unaligned (in[0] + i);
            auto b = FloatLanes::load_unaligned (in[1] + i);
            auto c = FloatLanes::load_unaligned (in[2] + i);
            auto d = FloatLanes::load_unaligned (in[3] + i);
            transpose (a, b, c, d);
            float* out = columns + i * columnStride + r;
            a.store_aligned (out);
            b.store_aligned (out + columnStride);
            c.store_aligned (out + 2 * columnStride);
            d.store_aligned (out + 3 * columnStride);
        }
        for (int i = whole; i < numColumns; ++i)
            for (int k = 0; k < 4; ++k)
                columns[i * columnStride + r + k] = in[k][i];
    }
}

// The inverse of transposeToColumns.
inline void transposeToRows (const float* columns, int columnStride, float* const* rows, int numRows,
                             int numColumns) noexcept
{
    const int whole = numColumns & ~3;
    for (int r = 0; r < numRows; r += 4)
    {
        float* out[4] { rows[r], rows[r + 1], rows[r + 2], rows[r + 3] };
        for (int i = 0; i < whole; i += 4)
        {
            const float* in = columns + i * columnStride + r;
            auto a = FloatLanes::load_aligned (in);
            auto b = FloatLanes::load_aligned (in + columnStride);
            auto c = FloatLanes::load_aligned (in + 2 * columnStride);
            auto d = FloatLanes::load_aligned (in + 3 * columnStride);
            transpose (a, b, c, d);
            a.store_unaligned (out[0] + i);
            b.store_unaligned (out[1] + i);
            c.store_unaligned (out[2] + i);
            d.store_unaligned (out[3] + i);
        }
        for (int i = whole; i < numColumns; ++i)
            for (int k = 0; k < 4; ++k)
                out[k][i] = columns[i * columnStride + r + k];
    }
}
} // namespace pelmora
