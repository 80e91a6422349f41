// The saw voices on the baseline instruction set, and on the path asked for.
#include "SawLanesKernel.h"
#include "VectorLanes.h"

namespace pelmora
{
#if PELMORA_AVX2
void renderSawLanesAvx2 (SawLaneGroup& group, int numSamples) noexcept;
#endif

float preciseTanhOf (float x) noexcept
{
    return preciseTanh (x);
}

int laneCount (VectorPath path) noexcept
{
#if PELMORA_AVX2
    if (path == VectorPath::avx2)
        return 4;
#endif
    return (int) xsimd::batch<double, BaselineArch>::size;
}

void renderSawLanes (VectorPath path, SawLaneGroup& group, int numSamples) noexcept
{
#if PELMORA_AVX2
    if (path == VectorPath::avx2)
    {
        renderSawLanesAvx2 (group, numSamples);
        return;
    }
#endif
    SawLanes<BaselineArch>::render (group, numSamples);
}
} // namespace pelmora
