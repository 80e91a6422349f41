#pragma once

#include <array>
#include <cstdint>

namespace pelmora
{
// One note of the loop.
struct NoteEvent
{
    double startBeat = 0.0;   // quarter notes from the loop start
    double lengthBeats = 0.0; // quarter notes
    float velocity = 1.0f;    // 0..1
    std::uint8_t part = 0;    // 0 Kick, 1 Clap, 2 Hats, 3 Stabs
    std::uint8_t note = 0;    // MIDI note number
    std::uint16_t index = 0;  // position in the loop's list; feeds the voice seed
};

// The loop's note list, in ascending start order.
struct LoopEvents
{
    static constexpr int capacity = 1024;

    std::array<NoteEvent, capacity> events {};
    int count = 0;
    double lengthBeats = 16.0;
};

// The MIDI notes of one chord.
struct ChordNotes
{
    std::array<int, 6> notes {};
    int count = 0;
};

// A note that starts inside the block being rendered.
struct PendingTrigger
{
    int offset = 0;     // sample index within the block
    int eventIndex = 0; // index into the loop's events
};
} // namespace pelmora
