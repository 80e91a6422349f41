#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <optional>

namespace pelmora::lv2
{
// The atom types a number can come in: hosts differ (a bar as a Long or an Int, a
// tempo as a Float or a Double).
struct NumberTypes
{
    LV2_URID intType = 0, longType = 0, floatType = 0, doubleType = 0;
};

// The atom's number, or nothing when it is none of those or too short to hold one.
// Read by copying, whatever the atom's alignment.
std::optional<double> numberOf (const LV2_Atom* atom, const NumberTypes& types) noexcept;
} // namespace pelmora::lv2
