#include "TanhBlock.h"

#include "FastTanh.h"
#include "LaneConversions.h"
#include "VectorLanes.h"

namespace pelmora
{
void preciseTanhInPlace (float* values, int count) noexcept
{
    using Doubles = xsimd::batch<double, BaselineArch>;
    constexpr int step = (int) FloatLanes::size;

    // The Pade quotient of preciseTanh, x * P(x^2) / Q(x^2), where every value
    // of the vector lies in its range; the others take the whole function.
    auto quotient = [] (Doubles x) { return x * tanhDetail::numerator (x * x) / tanhDetail::denominator (x * x); };

    int i = 0;
    for (; i + step <= count; i += step)
    {
        const auto x = FloatLanes::load_unaligned (values + i);
        if (xsimd::all (xsimd::abs (x) <= (float) tanhDetail::padeLimit))
        {
            lanes::toFloats (quotient (lanes::lowHalf (x)), quotient (lanes::highHalf (x))).store_unaligned (values + i);
            continue;
        }
        for (int k = i; k < i + step; ++k)
            values[k] = preciseTanh (values[k]);
    }
    for (; i < count; ++i)
        values[i] = preciseTanh (values[i]);
}
} // namespace pelmora
