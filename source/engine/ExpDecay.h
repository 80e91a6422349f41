#pragma once

#include <algorithm>
#include <cmath>

namespace pelmora
{
// exp(-(age / sampleRate - offset) / timeConstant) for ages that advance by a
// fixed stride (1 unless told otherwise), at the cost of one multiplication
// each: the value is computed exactly at every 256th age (and whenever the age
// is not the expected next one) and carried forward by the decay factor of one
// stride in between. The carried value stays
// within about 1e-13 of the exact one, far below float resolution, and does
// not depend on how the samples are split into blocks.
class ExpDecay
{
public:
    void prepare (double sampleRate, double offsetSeconds, double timeConstant, int ageStride = 1) noexcept
    {
        rate = sampleRate;
        offset = offsetSeconds;
        tau = timeConstant;
        stride = ageStride;
        factor = std::exp (-stride / (sampleRate * timeConstant));
        nextAge = -1;
    }

    double at (int age) noexcept
    {
        if (age != nextAge || (age & (anchorInterval - 1)) == 0)
            value = std::exp (-(age / rate - offset) / tau);
        else
            value *= factor;
        nextAge = age + stride;
        return value;
    }

    // at (firstAge + i * stride) for i = 0 .. count - 1, each handed to use (i, value):
    // the same values as those calls, with the carried value held in a register
    // between the exact ones.
    template <typename Use>
    void run (int firstAge, int count, Use&& use) noexcept
    {
        int i = 0;
        while (i < count)
        {
            const int age = firstAge + i * stride;
            use (i, at (age));
            ++i;

            // The ages up to (not including) the next exact one: (age' & (anchorInterval - 1)) == 0.
            const int toAnchor = (anchorInterval - ((age + stride) & (anchorInterval - 1))) & (anchorInterval - 1);
            const int end = std::min (count, i + (toAnchor + stride - 1) / stride);
            double carried = value;
            for (; i < end; ++i)
            {
                carried *= factor;
                use (i, carried);
            }
            value = carried;
            nextAge = firstAge + i * stride;
        }
    }

private:
    static constexpr int anchorInterval = 256;

    double rate = 48000.0;
    double offset = 0.0;
    double tau = 1.0;
    int stride = 1;
    double factor = 1.0;
    double value = 1.0;
    int nextAge = -1;
};
} // namespace pelmora
