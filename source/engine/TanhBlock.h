#pragma once

namespace pelmora
{
// preciseTanh of every value of a block, in place, several values at a time:
// the same results as calling preciseTanh on each.
void preciseTanhInPlace (float* values, int count) noexcept;
} // namespace pelmora
