#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pelmora
{
// One PARAM entry of a saved state block, in the order the block holds them.
struct SavedValue
{
    std::string id;
    std::optional<double> value; // empty when the entry has no value or it is not a finite decimal number
};

// Reads a saved state block: the 8-byte header ("VC2!" and the text's length), then a
// well-formed XML document whose root "TWKPelmora" holds "PARAM" elements with an
// "id" and, optionally, a "value". What a later version may add is read past: more
// attributes on the root and on the entries, elements of any name anywhere under the
// root (skipped with all they hold, a "PARAM" among them too), comments and white
// space. Empty when the block is anything else: no or another header, text that is
// not well-formed XML, another root, a DOCTYPE or an entity of its own, text,
// CDATA or instructions outside a skipped element, or a block beyond the limits
// (its size, its nesting, its count of elements or entries, an entry's length).
std::optional<std::vector<SavedValue>> readStateBlock (const void* data, std::size_t sizeInBytes);
} // namespace pelmora
