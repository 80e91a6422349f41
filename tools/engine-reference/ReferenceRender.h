#pragma once

#include "ReferenceCases.h"
#include "engine/SawLanes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelmora::reference
{
struct Render
{
    std::vector<float> left;
    std::vector<float> right;
};

// Renders the case the way a host would: blocks of the case's sizes in turn,
// the mix changes and pauses applied at the first block starting at their time.
// The engine uses the given instruction set, or the fastest one it finds.
Render renderCase (const ReferenceCase& c);
Render renderCase (const ReferenceCase& c, VectorPath path);

// A 64-bit FNV-1a hash of every whole second (the last one may be shorter):
// the bit patterns of each sample's left and then right value.
std::vector<std::uint64_t> secondHashes (const Render& render, double sampleRate);

// The reference file: one line per case, its name followed by its hashes in hex.
using HashTable = std::map<std::string, std::vector<std::uint64_t>>;
std::string formatReference (const std::vector<std::string>& names, const HashTable& table);
HashTable parseReference (const std::string& text);
} // namespace pelmora::reference
