// The saw voices on the baseline instruction set, and the choice of path.
#include "SawLanesKernel.h"
#include "VectorLanes.h"

namespace pelmora
{
#if PELMORA_AVX2_LANES
void renderSawLanesAvx2 (SawLaneGroup& group, int numSamples) noexcept;
#endif

float preciseTanhOf (float x) noexcept
{
    return preciseTanh (x);
}

VectorPath fastestVectorPath() noexcept
{
#if PELMORA_AVX2_LANES
    static const bool hasAvx2 = xsimd::available_architectures().avx2 != 0;
    if (hasAvx2)
        return VectorPath::avx2;
#endif
    return VectorPath::baseline;
}

VectorPath supportedVectorPath (VectorPath wanted) noexcept
{
    return wanted == VectorPath::avx2 ? fastestVectorPath() : VectorPath::baseline;
}

int laneCount (VectorPath path) noexcept
{
#if PELMORA_AVX2_LANES
    if (path == VectorPath::avx2)
        return 4;
#endif
    return (int) xsimd::batch<double, BaselineArch>::size;
}

void renderSawLanes (VectorPath path, SawLaneGroup& group, int numSamples) noexcept
{
#if PELMORA_AVX2_LANES
    if (path == VectorPath::avx2)
    {
        renderSawLanesAvx2 (group, numSamples);
        return;
    }
#endif
    SawLanes<BaselineArch>::render (group, numSamples);
}
} // namespace pelmora
