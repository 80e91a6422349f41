#pragma once

#include <xsimd/config/xsimd_cpuid.hpp>

namespace pelmora
{
// The instruction sets the vector code of the plug-in runs on: the baseline
// every x86-64 processor has (SSE2), or AVX2 where the processor has it. The
// code that has an AVX2 copy (PELMORA_AVX2, set by the build on x86-64) gives
// the same results on both; AVX2 does twice the work per instruction.
enum class VectorPath
{
    baseline,
    avx2
};

// The fastest path this processor runs, as xsimd finds it. The first call reads
// the processor's features: make it outside the audio thread.
inline VectorPath fastestVectorPath() noexcept
{
#if PELMORA_AVX2
    static const bool hasAvx2 = xsimd::available_architectures().avx2 != 0;
    if (hasAvx2)
        return VectorPath::avx2;
#endif
    return VectorPath::baseline;
}

// The path itself if the processor runs it, else the baseline.
inline VectorPath supportedVectorPath (VectorPath wanted) noexcept
{
    return wanted == VectorPath::avx2 ? fastestVectorPath() : VectorPath::baseline;
}
} // namespace pelmora
