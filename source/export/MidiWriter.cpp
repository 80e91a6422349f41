#include "MidiWriter.h"

#include "core/Names.h"
#include "engine/LoopBuilder.h"
#include "ExportFiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelmora
{
namespace
{
constexpr int ticksPerQuarterNote = 960;
constexpr int drumChannel = 10;
constexpr int stabChannel = 1;
constexpr int stabPart = 3;
constexpr double drumNoteBeats = 0.125; // drums are written as 32nd notes
constexpr int streamBufferSize = 16384;

// The engine's timing range; a tempo that is no number at all falls back to the Tempo default.
double usableTempo (double bpm) noexcept
{
    return std::isfinite (bpm) ? std::clamp (bpm, 20.0, 400.0) : 124.0;
}

int toTicks (double beats) noexcept
{
    return (int) std::llround (beats * ticksPerQuarterNote); // halves round away from zero
}

juce::uint8 midiVelocity (float velocity) noexcept
{
    return (juce::uint8) std::clamp (std::lroundf (velocity * 127.0f), 1L, 127L);
}

void addAt (juce::MidiMessageSequence& sequence, juce::MidiMessage message, int tick)
{
    message.setTimeStamp (tick);
    sequence.addEvent (message); // after any event already at this tick
}

juce::MidiMessageSequence tempoTrack (double bpm, int loopEnd)
{
    juce::MidiMessageSequence track;
    addAt (track, juce::MidiMessage::textMetaEvent (3, "TWK Pelmora"), 0);
    addAt (track, juce::MidiMessage::tempoMetaEvent ((int) std::llround (60000000.0 / usableTempo (bpm))), 0);
    addAt (track, juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0);
    addAt (track, juce::MidiMessage::endOfTrack(), loopEnd);
    return track;
}

struct MidiNote
{
    int channel;
    int note;
    juce::uint8 velocity;
    int on;
    int off;
};

MidiNote midiNote (const NoteEvent& e, int loopEnd)
{
    const bool isStab = e.part == stabPart;
    const double length = isStab ? e.lengthBeats : drumNoteBeats;

    const int on = toTicks (e.startBeat);
    int off = toTicks (e.startBeat + length);
    off = off < on + 1 ? on + 1 : std::min (off, loopEnd);

    return { isStab ? stabChannel : drumChannel, e.note, midiVelocity (e.velocity), on, off };
}

// A note still sounding when the same pitch starts again on its channel ends there:
// a DAW pairs each note-off with the oldest sounding note of its pitch, so an overlap
// would cut the later note short and leave a note-off with nothing to end.
void endAtNextStartOfSamePitch (std::vector<MidiNote>& notes)
{
    for (auto& earlier : notes)
        for (const auto& later : notes)
            if (later.channel == earlier.channel && later.note == earlier.note
                && later.on > earlier.on && later.on < earlier.off)
                earlier.off = later.on;
}

juce::MidiMessageSequence partTrack (const LoopEvents& loop, int part, int loopEnd)
{
    std::vector<MidiNote> notes;
    for (int i = 0; i < loop.count; ++i)
        if (const auto& e = loop.events[(size_t) i]; e.part == part)
            notes.push_back (midiNote (e, loopEnd));
    endAtNextStartOfSamePitch (notes);

    juce::MidiMessageSequence track;
    addAt (track, juce::MidiMessage::textMetaEvent (3, partNames()[part]), 0);

    for (const auto& n : notes)
    {
        addAt (track, juce::MidiMessage::noteOn (n.channel, n.note, n.velocity), n.on);
        addAt (track, juce::MidiMessage::noteOff (n.channel, n.note, (juce::uint8) 0), n.off);
    }

    addAt (track, juce::MidiMessage::endOfTrack(), loopEnd);
    track.updateMatchedPairs();
    return track;
}
} // namespace

juce::MidiFile buildMidi (const GrooveSettings& settings, double bpm)
{
    LoopEvents loop;
    buildLoop (settings, loop);
    const int loopEnd = toTicks (loop.lengthBeats);

    juce::MidiFile midi;
    midi.clear();
    midi.setTicksPerQuarterNote (ticksPerQuarterNote);
    midi.addTrack (tempoTrack (bpm, loopEnd));

    for (int part = 0; part < numParts; ++part)
        if (settings.partOn[(size_t) part])
            midi.addTrack (partTrack (loop, part, loopEnd));

    return midi;
}

bool writeMidi (const juce::File& file, const juce::MidiFile& midi)
{
    auto stream = openFreshFile (file, streamBufferSize);
    if (stream == nullptr)
        return false;

    if (! midi.writeTo (*stream, 1))
        return false;

    stream->flush();
    return stream->getStatus().wasOk();
}
} // namespace pelmora
