#pragma once

#include <cmath>

namespace pelmora
{
// tanh of a float without the library call: the [11/10] Pade approximant of
// tanh (a convergent of Lambert's continued fraction) in double where it is
// accurate to 3e-10, one exponential further out, and +-1 where tanh rounds to
// it. The result agrees with std::tanh to within float rounding.
namespace tanhDetail
{
constexpr double padeLimit = 4.5;

// Written once for a double and for a vector of doubles, so both take the same steps.
template <typename Real>
inline Real numerator (Real y) noexcept
{
    return ((((y + 2145.0) * y + 675675.0) * y + 64324260.0) * y + 1964187225.0) * y + 13749310575.0;
}

template <typename Real>
inline Real denominator (Real y) noexcept
{
    return ((((y * 66.0 + 45045.0) * y + 7567560.0) * y + 413513100.0) * y + 6547290750.0) * y + 13749310575.0;
}

// The Pade approximant of tanh a and tanh b sharing one division; a and b within padeLimit.
template <typename Real>
inline void padePair (Real a, Real b, Real& tanhA, Real& tanhB) noexcept
{
    const Real qa = denominator (a * a);
    const Real qb = denominator (b * b);
    const Real shared = 1.0 / (qa * qb);
    tanhA = a * numerator (a * a) * qb * shared;
    tanhB = b * numerator (b * b) * qa * shared;
}
} // namespace tanhDetail

inline float preciseTanh (float x) noexcept
{
    const double a = std::abs ((double) x);
    if (a <= tanhDetail::padeLimit)
    {
        const double y = a * a;
        return (float) ((double) x * tanhDetail::numerator (y) / tanhDetail::denominator (y));
    }
    if (a < 9.1)
    {
        const double t = 1.0 - 2.0 / (std::exp (2.0 * a) + 1.0);
        return x > 0.0f ? (float) t : (float) -t;
    }
    if (a >= 9.1)
        return x > 0.0f ? 1.0f : -1.0f;
    return x; // NaN
}
} // namespace pelmora
