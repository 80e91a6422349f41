#pragma once

#include <cmath>

namespace pelmora
{
// The loop length in bars that an index of the Bars choice stands for: 0 one
// bar, 1 two bars, any other four; a value that is not a number reads as the
// default, four bars. The engine's settings and the stage's bar read-out both
// read the choice so.
inline int barsOfChoice (float choiceIndex) noexcept
{
    const int index = std::isfinite (choiceIndex) ? (int) choiceIndex : 2;
    return index == 0 ? 1 : (index == 1 ? 2 : 4);
}
} // namespace pelmora
