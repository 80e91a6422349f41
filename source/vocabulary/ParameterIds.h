#pragma once

#include "Parts.h"

// The IDs of the plug-in's 24 host parameters, in the order the host sees them.
namespace pelmora::ids
{
inline constexpr const char* kickOn = "pm_kick_on";
inline constexpr const char* kickSound = "pm_kick_sound";
inline constexpr const char* kickPattern = "pm_kick_pattern";
inline constexpr const char* kickLevel = "pm_kick_level";
inline constexpr const char* clapOn = "pm_clap_on";
inline constexpr const char* clapSound = "pm_clap_sound";
inline constexpr const char* clapPattern = "pm_clap_pattern";
inline constexpr const char* clapLevel = "pm_clap_level";
inline constexpr const char* hatsOn = "pm_hats_on";
inline constexpr const char* hatsSound = "pm_hats_sound";
inline constexpr const char* hatsPattern = "pm_hats_pattern";
inline constexpr const char* hatsLevel = "pm_hats_level";
inline constexpr const char* stabOn = "pm_stab_on";
inline constexpr const char* stabSound = "pm_stab_sound";
inline constexpr const char* stabPattern = "pm_stab_pattern";
inline constexpr const char* stabLevel = "pm_stab_level";
inline constexpr const char* chords = "pm_chords";
inline constexpr const char* key = "pm_key";
inline constexpr const char* bars = "pm_bars";
inline constexpr const char* swing = "pm_swing";
inline constexpr const char* space = "pm_space";
inline constexpr const char* bpm = "pm_bpm";
inline constexpr const char* lights = "pm_lights";
inline constexpr const char* volume = "pm_volume";

inline constexpr int numParts = pelmora::numParts;
inline constexpr int stabsPart = pelmora::stabsPart;

// Per part, indexed by the part index (0 Kick, 1 Clap, 2 Hats, 3 Stabs).
inline constexpr const char* partOn[numParts] = { kickOn, clapOn, hatsOn, stabOn };
inline constexpr const char* partSound[numParts] = { kickSound, clapSound, hatsSound, stabSound };
inline constexpr const char* partPattern[numParts] = { kickPattern, clapPattern, hatsPattern, stabPattern };
inline constexpr const char* partLevel[numParts] = { kickLevel, clapLevel, hatsLevel, stabLevel };

// Every ID in creation order.
inline constexpr int numParameters = 24;
inline constexpr const char* all[numParameters] = {
    kickOn, kickSound, kickPattern, kickLevel,
    clapOn, clapSound, clapPattern, clapLevel,
    hatsOn, hatsSound, hatsPattern, hatsLevel,
    stabOn, stabSound, stabPattern, stabLevel,
    chords, key, bars, swing, space, bpm, lights, volume
};
} // namespace pelmora::ids

namespace pelmora::ids
{
// The position of an ID in `all` (and in the host's list), at compile time; -1 for none.
constexpr int indexOf (const char* id) noexcept
{
    auto same = [] (const char* a, const char* b) {
        for (; *a != 0 && *a == *b; ++a, ++b) {}
        return *a == *b;
    };
    for (int i = 0; i < numParameters; ++i)
        if (same (all[i], id))
            return i;
    return -1;
}
} // namespace pelmora::ids
