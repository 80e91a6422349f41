#pragma once

#include "Urids.h"

#include <lv2/atom/atom.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace pelmora::lv2
{
// The host's transport as its time:Position events tell it, for the processor's
// play head. Hosts send an event when something changes (a locate, a start or
// stop, a new tempo), not every block: between events the position moves on by
// itself, sample by sample, at the host's speed and tempo, so it can be asked
// for at any sample.
//
// A position is read from, in this order of preference:
// - time:bar with time:barBeat (bars and beats from 0, time:beatsPerBar beats to
//   the bar), as Ardour sends it;
// - time:beat, the beats from the start of the timeline;
// - time:frame, the timeline's sample, with the tempo (a tempo that never changed);
// an event with none of them keeps the position where it has got to. Beats are of
// time:beatUnit (quarter notes unless the host says otherwise) and are turned into
// the quarter notes the processor counts in. time:speed 0 is a stopped transport,
// any other speed a rolling one; time:beatsPerMinute is the tempo in quarter notes.
// Each value the event lacks keeps what the host said before.
class HostTransport : public juce::AudioPlayHead
{
public:
    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    // Forgets everything the host said: no position, as from a host that sends none.
    void reset() noexcept;

    // The event the host sent at the current sample.
    void read (const LV2_Atom_Object& position, const Urids& urids) noexcept;

    // Moves on by this many samples.
    void advance (int samples) noexcept { samplesSinceEvent += samples; }

    // The tempo the position moves on at while the host has given none: the one the
    // processor then plays at.
    void setTempoWithoutHost (double bpm) noexcept { tempoWithoutHost = bpm; }

    // At the current sample: whether the host's transport rolls, its tempo and the
    // position in quarter notes. Nothing until the host has sent an event.
    juce::Optional<PositionInfo> getPosition() const override;

    // The position in quarter notes at the current sample.
    double quarterNotes() const noexcept;

private:
    double tempo() const noexcept { return hostBpm > 0.0 ? hostBpm : tempoWithoutHost; }
    std::optional<double> positionIn (const LV2_Atom_Object& position, const Urids& urids) const noexcept;

    double sampleRate = 48000.0;
    double tempoWithoutHost = 120.0;

    bool heard = false;       // an event has come
    bool hasPosition = false; // one of them said where the transport is
    double quarterNotesAtEvent = 0.0;
    std::int64_t samplesSinceEvent = 0;
    double speed = 0.0;
    double hostBpm = 0.0; // 0 while the host has given no tempo
    double beatsPerBar = 4.0;
    double beatUnit = 4.0;
};
} // namespace pelmora::lv2
