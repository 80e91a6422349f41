#include "FileParsers.h"

#include <algorithm>

namespace pelmora::test
{
namespace
{
std::uint32_t le32 (const std::uint8_t* p) { return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16) | ((std::uint32_t) p[3] << 24); }
std::uint16_t le16 (const std::uint8_t* p) { return (std::uint16_t) (p[0] | (p[1] << 8)); }
std::uint32_t be32 (const std::uint8_t* p) { return ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16) | ((std::uint32_t) p[2] << 8) | p[3]; }
std::uint16_t be16 (const std::uint8_t* p) { return (std::uint16_t) ((p[0] << 8) | p[1]); }

juce::String fourCC (const std::uint8_t* p) { return juce::String::fromUTF8 ((const char*) p, 4); }

// KSDATAFORMAT_SUBTYPE_PCM: 00000001-0000-0010-8000-00aa00389b71
bool isPcmGuid (const std::uint8_t* p)
{
    static const std::uint8_t pcm[16] = { 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
    return std::equal (pcm, pcm + 16, p);
}

struct Reader
{
    const std::uint8_t* p;
    const std::uint8_t* end;

    bool has (size_t n) const { return (size_t) (end - p) >= n; }
    std::uint8_t byte() { return has (1) ? *p++ : (p = end, 0); }

    std::uint32_t varLen()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const auto b = byte();
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                break;
        }
        return value;
    }
};

int dataBytesFor (std::uint8_t status)
{
    switch (status & 0xF0)
    {
        case 0xC0:
        case 0xD0: return 1;
        default: return 2;
    }
}

MidiTrack readTrack (const std::uint8_t* begin, const std::uint8_t* end)
{
    MidiTrack track;
    Reader r { begin, end };
    int tick = 0;
    std::uint8_t runningStatus = 0;

    while (r.p < r.end)
    {
        tick += (int) r.varLen();
        MidiEvent e;
        e.tick = tick;

        std::uint8_t first = r.byte();
        if (first == 0xFF)
        {
            e.status = 0xFF;
            e.metaType = r.byte();
            const auto length = r.varLen();
            for (std::uint32_t i = 0; i < length && r.p < r.end; ++i)
                e.data.push_back (r.byte());
        }
        else if (first == 0xF0 || first == 0xF7)
        {
            e.status = first;
            const auto length = r.varLen();
            for (std::uint32_t i = 0; i < length && r.p < r.end; ++i)
                e.data.push_back (r.byte());
        }
        else
        {
            if (first & 0x80)
                runningStatus = first;
            else
                e.data.push_back (first); // running status: this was the first data byte

            e.status = runningStatus;
            while ((int) e.data.size() < dataBytesFor (e.status) && r.p < r.end)
                e.data.push_back (r.byte());
        }

        track.events.push_back (e);
    }
    return track;
}
} // namespace

WavHeader readWavHeader (const juce::MemoryBlock& block)
{
    WavHeader h;
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    const size_t size = block.getSize();

    if (size < 12 || fourCC (bytes) != "RIFF" || fourCC (bytes + 8) != "WAVE")
        return h;
    h.isRiffWave = true;

    size_t pos = 12;
    while (pos + 8 <= size)
    {
        RiffChunk chunk { fourCC (bytes + pos), le32 (bytes + pos + 4), pos + 8 };
        h.chunks.push_back (chunk);

        if (chunk.id == "fmt " && chunk.offset + 16 <= size)
        {
            const auto* f = bytes + chunk.offset;
            h.formatTag = le16 (f);
            h.channels = le16 (f + 2);
            h.sampleRate = le32 (f + 4);
            h.blockAlign = le16 (f + 12);
            h.bitsPerSample = le16 (f + 14);
            if (h.formatTag == 0xFFFE && chunk.size >= 40 && chunk.offset + 40 <= size)
                h.subFormatIsPcm = isPcmGuid (f + 24);
        }
        else if (chunk.id == "data")
        {
            h.dataBytes = chunk.size;
        }

        pos = chunk.offset + chunk.size + (chunk.size & 1);
    }
    return h;
}

juce::String MidiTrack::name() const
{
    for (const auto& e : events)
        if (e.isMeta (3))
            return e.text();
    return {};
}

int MidiTrack::endOfTrackTick() const
{
    for (const auto& e : events)
        if (e.isMeta (0x2F))
            return e.tick;
    return -1;
}

SmfFile readSmf (const juce::MemoryBlock& block)
{
    SmfFile smf;
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    const size_t size = block.getSize();

    if (size < 14 || fourCC (bytes) != "MThd" || be32 (bytes + 4) != 6)
        return smf;

    smf.format = be16 (bytes + 8);
    smf.declaredTracks = be16 (bytes + 10);
    smf.division = be16 (bytes + 12);

    size_t pos = 14;
    while (pos + 8 <= size)
    {
        const auto length = be32 (bytes + pos + 4);
        if (fourCC (bytes + pos) != "MTrk" || pos + 8 + length > size)
            return smf;
        smf.tracks.push_back (readTrack (bytes + pos + 8, bytes + pos + 8 + length));
        pos += 8 + length;
    }

    smf.valid = pos == size;
    return smf;
}
} // namespace pelmora::test
