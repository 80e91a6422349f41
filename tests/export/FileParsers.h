#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Readers for the bytes of written WAV and MIDI files, so the tests check the files
// themselves rather than what JUCE's own readers make of them.
namespace pelmora::test
{
struct RiffChunk
{
    juce::String id;
    std::uint32_t size = 0;
    size_t offset = 0; // of the chunk's data
};

struct WavHeader
{
    bool isRiffWave = false;
    std::vector<RiffChunk> chunks;
    int formatTag = 0; // 1 = PCM, 0xFFFE = extensible
    bool subFormatIsPcm = false;
    int channels = 0;
    std::uint32_t sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    std::uint32_t dataBytes = 0;
};

WavHeader readWavHeader (const juce::MemoryBlock& bytes);

struct MidiEvent
{
    int tick = 0;
    std::uint8_t status = 0; // 0xFF for meta events
    std::uint8_t metaType = 0;
    std::vector<std::uint8_t> data; // the bytes after the status (and after the meta length)

    bool isNoteOn() const { return (status & 0xF0) == 0x90 && data.size() == 2 && data[1] > 0; }
    bool isNoteOff() const { return (status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && data.size() == 2 && data[1] == 0); }
    int channel() const { return (status & 0x0F) + 1; }
    int note() const { return data.empty() ? -1 : data[0]; }
    int velocity() const { return data.size() < 2 ? -1 : data[1]; }
    bool isMeta (int type) const { return status == 0xFF && metaType == type; }
    juce::String text() const { return juce::String::fromUTF8 ((const char*) data.data(), (int) data.size()); }
};

struct MidiTrack
{
    std::vector<MidiEvent> events;
    juce::String name() const;
    int endOfTrackTick() const; // -1 without one
};

struct SmfFile
{
    bool valid = false;
    int format = -1;
    int declaredTracks = 0;
    int division = 0;
    std::vector<MidiTrack> tracks;
};

SmfFile readSmf (const juce::MemoryBlock& bytes);
} // namespace pelmora::test
