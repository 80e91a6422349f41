#pragma once

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <optional>

namespace pelmora::lv2
{
// The data of the host's feature with this URI, or null when the host gave none.
template <typename Data>
Data featureData (const LV2_Feature* const* features, const char* uri)
{
    if (features != nullptr)
        for (auto* const* feature = features; *feature != nullptr; ++feature)
            if (std::strcmp ((*feature)->URI, uri) == 0)
                return static_cast<Data> ((*feature)->data);
    return nullptr;
}

inline bool hasFeature (const LV2_Feature* const* features, const char* uri)
{
    if (features != nullptr)
        for (auto* const* feature = features; *feature != nullptr; ++feature)
            if (std::strcmp ((*feature)->URI, uri) == 0)
                return true;
    return false;
}

// A whole-number or float option of the instance (a block length, a scale factor).
std::optional<double> numericOption (const LV2_Options_Option* options, const LV2_URID_Map& map, const char* key);
} // namespace pelmora::lv2
