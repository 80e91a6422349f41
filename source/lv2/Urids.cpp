#include "Urids.h"

#include <lv2/atom/atom.h>
#include <lv2/time/time.h>

namespace pelmora::lv2
{
Urids::Urids (const LV2_URID_Map& map)
{
    auto id = [&map] (const char* uri) { return map.map (map.handle, uri); };

    numbers = { id (LV2_ATOM__Int), id (LV2_ATOM__Long), id (LV2_ATOM__Float), id (LV2_ATOM__Double) };
    atomObject = id (LV2_ATOM__Object);
    atomBlank = id (LV2_ATOM__Blank);
    atomSequence = id (LV2_ATOM__Sequence);
    atomString = id (LV2_ATOM__String);
    atomFrameTime = id (LV2_ATOM__frameTime);
    timePosition = id (LV2_TIME__Position);
    timeBar = id (LV2_TIME__bar);
    timeBarBeat = id (LV2_TIME__barBeat);
    timeBeat = id (LV2_TIME__beat);
    timeBeatUnit = id (LV2_TIME__beatUnit);
    timeBeatsPerBar = id (LV2_TIME__beatsPerBar);
    timeBeatsPerMinute = id (LV2_TIME__beatsPerMinute);
    timeFrame = id (LV2_TIME__frame);
    timeSpeed = id (LV2_TIME__speed);
}
} // namespace pelmora::lv2
