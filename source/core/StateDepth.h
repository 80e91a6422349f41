#pragma once

#include <cstddef>

namespace pelmora
{
// Whether the XML text in a saved state block nests elements deeper than `limit`.
// JUCE's XML reader descends one call per nested element, so a block nested deeply
// enough (a damaged or hostile project file: a few hundred kilobytes suffice) would
// overflow the stack of the thread restoring it. The scan never counts less than the
// real depth: text in quotes is skipped, comments and other markup may count extra.
bool nestsDeeperThan (const void* data, std::size_t size, int limit) noexcept;
} // namespace pelmora
