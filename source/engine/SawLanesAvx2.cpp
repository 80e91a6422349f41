// The saw voices with AVX2: four voices to a vector. This file alone is
// compiled for AVX2 (without FMA, whose fused rounding would change the
// samples), and runs only where fastestVectorPath found AVX2.
#include "SawLanesKernel.h"

namespace pelmora
{
void renderSawLanesAvx2 (SawLaneGroup& group, int numSamples) noexcept
{
    SawLanes<xsimd::avx2>::render (group, numSamples);
}
} // namespace pelmora
