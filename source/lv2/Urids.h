#pragma once

#include "AtomNumbers.h"

#include <lv2/urid/urid.h>

namespace pelmora::lv2
{
// The URIs the plug-in reads in the host's events and state, mapped once when it
// is made (mapping may allocate; run() only compares).
struct Urids
{
    explicit Urids (const LV2_URID_Map& map);

    NumberTypes numbers;
    LV2_URID atomObject, atomBlank, atomSequence, atomString, atomFrameTime;
    LV2_URID timePosition, timeBar, timeBarBeat, timeBeat, timeBeatUnit, timeBeatsPerBar,
        timeBeatsPerMinute, timeFrame, timeSpeed;
};
} // namespace pelmora::lv2
