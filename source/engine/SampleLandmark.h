#pragma once

#include <algorithm>
#include <limits>

namespace pelmora
{
// The first sample count k >= 0 at which a condition that stays true once it
// holds (such as "k / sampleRate > endTime") becomes true, searched from an
// estimate. Voices use it to replace a per-sample comparison in seconds by an
// integer one that gives exactly the same answer for every sample.
template <typename Condition>
int firstSampleWhere (double estimate, Condition holds) noexcept
{
    constexpr double limit = std::numeric_limits<int>::max() / 2;
    int k = (int) std::clamp (estimate, 0.0, limit);
    while (k > 0 && holds (k - 1))
        --k;
    while (k < (int) limit && ! holds (k))
        ++k;
    return k;
}
} // namespace pelmora
