#include "HostTransport.h"

#include <lv2/atom/util.h>

#include <cmath>

namespace pelmora::lv2
{
namespace
{
// A finite number of the atom, and above `above` when given.
std::optional<double> finite (const LV2_Atom* atom, const NumberTypes& types) noexcept
{
    const auto number = numberOf (atom, types);
    return number.has_value() && std::isfinite (*number) ? number : std::nullopt;
}

std::optional<double> positive (const LV2_Atom* atom, const NumberTypes& types) noexcept
{
    const auto number = finite (atom, types);
    return number.has_value() && *number > 0.0 ? number : std::nullopt;
}
} // namespace

void HostTransport::reset() noexcept
{
    heard = false;
    hasPosition = false;
    quarterNotesAtEvent = 0.0;
    samplesSinceEvent = 0;
    speed = 0.0;
    hostBpm = 0.0;
    beatsPerBar = 4.0;
    beatUnit = 4.0;
}

double HostTransport::quarterNotes() const noexcept
{
    // as a host works out the position of a sample: samples × speed × tempo ÷ 60 ÷ rate
    return quarterNotesAtEvent + (double) samplesSinceEvent * speed * tempo() / 60.0 / sampleRate;
}

std::optional<double> HostTransport::positionIn (const LV2_Atom_Object& position, const Urids& urids) const noexcept
{
    const LV2_Atom *bar = nullptr, *barBeat = nullptr, *beat = nullptr, *frame = nullptr;
    lv2_atom_object_get (&position, urids.timeBar, &bar, urids.timeBarBeat, &barBeat, urids.timeBeat, &beat,
                         urids.timeFrame, &frame, 0);

    const double quarterNotesPerBeat = 4.0 / beatUnit;
    const auto bars = finite (bar, urids.numbers);
    const auto beatInBar = finite (barBeat, urids.numbers);
    if (bars.has_value() || beatInBar.has_value())
        return (bars.value_or (0.0) * beatsPerBar + beatInBar.value_or (0.0)) * quarterNotesPerBeat;

    if (const auto beats = finite (beat, urids.numbers))
        return *beats * quarterNotesPerBeat;

    if (const auto sample = finite (frame, urids.numbers); sample.has_value() && hostBpm > 0.0)
        return *sample * hostBpm / 60.0 / sampleRate;

    return std::nullopt;
}

void HostTransport::read (const LV2_Atom_Object& position, const Urids& urids) noexcept
{
    if (position.body.otype != urids.timePosition)
        return;

    const double here = quarterNotes();

    const LV2_Atom *newSpeed = nullptr, *bpm = nullptr, *perBar = nullptr, *unit = nullptr;
    lv2_atom_object_get (&position, urids.timeSpeed, &newSpeed, urids.timeBeatsPerMinute, &bpm,
                         urids.timeBeatsPerBar, &perBar, urids.timeBeatUnit, &unit, 0);
    speed = finite (newSpeed, urids.numbers).value_or (speed);
    hostBpm = positive (bpm, urids.numbers).value_or (hostBpm);
    beatsPerBar = positive (perBar, urids.numbers).value_or (beatsPerBar);
    beatUnit = positive (unit, urids.numbers).value_or (beatUnit);

    const auto told = positionIn (position, urids);
    quarterNotesAtEvent = told.value_or (here);
    samplesSinceEvent = 0;
    hasPosition = hasPosition || told.has_value();
    heard = true;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostTransport::getPosition() const
{
    if (! heard)
        return {};

    PositionInfo info;
    if (hostBpm > 0.0)
        info.setBpm (hostBpm);
    info.setTimeSignature (TimeSignature { (int) beatsPerBar, (int) beatUnit });
    if (hasPosition)
    {
        info.setPpqPosition (quarterNotes());
        info.setIsPlaying (speed != 0.0);
    }
    return info;
}
} // namespace pelmora::lv2
