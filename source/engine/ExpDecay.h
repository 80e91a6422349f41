#pragma once

#include <cmath>

namespace pelmora
{
// exp(-(age / sampleRate - offset) / timeConstant) for consecutive ages, at
// the cost of one multiplication per sample: the value is computed exactly at
// every 256th age (and whenever the ages are not consecutive) and carried
// forward by the one-sample decay factor in between. The carried value stays
// within about 1e-13 of the exact one, far below float resolution, and does
// not depend on how the samples are split into blocks.
class ExpDecay
{
public:
    void prepare (double sampleRate, double offsetSeconds, double timeConstant) noexcept
    {
        rate = sampleRate;
        offset = offsetSeconds;
        tau = timeConstant;
        factor = std::exp (-1.0 / (sampleRate * timeConstant));
        nextAge = -1;
    }

    double at (int age) noexcept
    {
        if (age != nextAge || (age & (anchorInterval - 1)) == 0)
            value = std::exp (-(age / rate - offset) / tau);
        else
            value *= factor;
        nextAge = age + 1;
        return value;
    }

private:
    static constexpr int anchorInterval = 256;

    double rate = 48000.0;
    double offset = 0.0;
    double tau = 1.0;
    double factor = 1.0;
    double value = 1.0;
    int nextAge = -1;
};
} // namespace pelmora
