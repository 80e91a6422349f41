#pragma once

#include <cmath>

namespace pelmora
{
// The percussion's sample-and-hold crusher over a run of samples: at every
// age that is a multiple of the period the value is rounded to 1 / steps and
// held, every sample takes the held value.
inline void crushRun (float* y, int count, int firstAge, int period, float steps, float& hold) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        if ((firstAge + i) % period == 0)
            hold = std::round (y[i] * steps) / steps;
        y[i] = hold;
    }
}
} // namespace pelmora
