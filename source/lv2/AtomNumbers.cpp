#include "AtomNumbers.h"
#include "Features.h"

#include <cstring>

namespace pelmora::lv2
{
namespace
{
template <typename Number>
std::optional<double> bodyAs (const LV2_Atom* atom) noexcept
{
    if (atom->size < sizeof (Number))
        return std::nullopt;
    Number value {};
    std::memcpy (&value, LV2_ATOM_BODY_CONST (atom), sizeof (Number));
    return (double) value;
}
} // namespace

std::optional<double> numberOf (const LV2_Atom* atom, const NumberTypes& types) noexcept
{
    if (atom == nullptr || atom->type == 0)
        return std::nullopt;
    if (atom->type == types.intType)
        return bodyAs<std::int32_t> (atom);
    if (atom->type == types.longType)
        return bodyAs<std::int64_t> (atom);
    if (atom->type == types.floatType)
        return bodyAs<float> (atom);
    if (atom->type == types.doubleType)
        return bodyAs<double> (atom);
    return std::nullopt;
}

std::optional<double> numericOption (const LV2_Options_Option* options, const LV2_URID_Map& map, const char* key)
{
    if (options == nullptr)
        return std::nullopt;

    const auto keyUrid = map.map (map.handle, key);
    const NumberTypes types { map.map (map.handle, LV2_ATOM__Int), map.map (map.handle, LV2_ATOM__Long),
                              map.map (map.handle, LV2_ATOM__Float), map.map (map.handle, LV2_ATOM__Double) };

    for (auto* option = options; option->key != 0; ++option)
    {
        if (option->key != keyUrid || option->value == nullptr)
            continue;
        // an option is an atom body without its header: give it one to read it the same way
        LV2_Atom header { option->size, option->type };
        alignas (8) unsigned char atom[sizeof (LV2_Atom) + sizeof (double)] {};
        if (option->size > sizeof (double))
            continue;
        std::memcpy (atom, &header, sizeof (header));
        std::memcpy (atom + sizeof (header), option->value, option->size);
        return numberOf (reinterpret_cast<const LV2_Atom*> (atom), types);
    }
    return std::nullopt;
}
} // namespace pelmora::lv2
