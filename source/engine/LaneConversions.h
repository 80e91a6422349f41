#pragma once

#include <xsimd/xsimd.hpp>

namespace pelmora::lanes
{
// Conversions between n double lanes and 2n float lanes, which xsimd 8 lacks:
// the floats of two vectors of doubles side by side, and the doubles of either
// half of a vector of floats. Each lane is converted exactly as a scalar cast
// would convert it. Only the overloads of the instruction set a file is
// compiled for are ever used in it.
#if XSIMD_WITH_SSE2
inline xsimd::batch<float, xsimd::sse2> toFloats (xsimd::batch<double, xsimd::sse2> low,
                                                  xsimd::batch<double, xsimd::sse2> high) noexcept
{
    return _mm_movelh_ps (_mm_cvtpd_ps (low), _mm_cvtpd_ps (high));
}

inline xsimd::batch<double, xsimd::sse2> lowHalf (xsimd::batch<float, xsimd::sse2> x) noexcept
{
    return _mm_cvtps_pd (x);
}

inline xsimd::batch<double, xsimd::sse2> highHalf (xsimd::batch<float, xsimd::sse2> x) noexcept
{
    return _mm_cvtps_pd (_mm_movehl_ps (x, x));
}
#endif

#if XSIMD_WITH_AVX2
inline xsimd::batch<float, xsimd::avx2> toFloats (xsimd::batch<double, xsimd::avx2> low,
                                                  xsimd::batch<double, xsimd::avx2> high) noexcept
{
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm256_cvtpd_ps (low)), _mm256_cvtpd_ps (high), 1);
}

inline xsimd::batch<double, xsimd::avx2> lowHalf (xsimd::batch<float, xsimd::avx2> x) noexcept
{
    return _mm256_cvtps_pd (_mm256_castps256_ps128 (x));
}

inline xsimd::batch<double, xsimd::avx2> highHalf (xsimd::batch<float, xsimd::avx2> x) noexcept
{
    return _mm256_cvtps_pd (_mm256_extractf128_ps (x, 1));
}
#endif
} // namespace pelmora::lanes
