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

// Reads a saved state block as the plug-in writes it, and nothing else: the 8-byte
// header ("VC2!" and the text's length), then a well-formed XML document whose root
// "TWKPelmora" holds only "PARAM" elements with an "id" and, optionally, a "value".
// Empty when the block is anything else: another root, other elements, attributes
// or markup (comments, instructions, a DOCTYPE, CDATA, text), nesting, or entries
// longer than any of ours.
std::optional<std::vector<SavedValue>> readStateBlock (const void* data, std::size_t sizeInBytes);
} // namespace pelmora
