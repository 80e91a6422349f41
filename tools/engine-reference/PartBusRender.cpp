#include "PartBusRender.h"

#include "Grooves.h"
#include "engine/GrooveEngine.h"

#include <algorithm>

namespace pelmora::grooves
{
GrooveMix mixOfOnly (GrooveMix mix, std::initializer_list<int> parts)
{
    for (int part = 0; part < numParts; ++part)
        if (std::find (parts.begin(), parts.end(), part) == parts.end())
            mix.levelDb[(size_t) part] = -100.0f;
    return mix;
}

MixMove levelAndVolumeMove (const GrooveMix& from, int numBlocks)
{
    MixMove move;
    move.changed = from;
    move.changed.levelDb[0] = from.levelDb[0] - 7.5f;
    move.changed.levelDb[3] = from.levelDb[3] + 2.0f;
    move.changed.volumeDb = from.volumeDb - 3.0f;
    move.changeBlock = numBlocks / 2;
    return move;
}

double positionOfBlock (int block, int samplesPerBlock)
{
    return (double) block * samplesPerBlock * bpm / 60.0 / sampleRate;
}

BusRender renderWithBuses (const GrooveSettings& settings, const GrooveMix& mix, const MixMove& move,
                           const ActiveBuses& active, int numBlocks, int samplesPerBlock)
{
    const auto total = (size_t) numBlocks * (size_t) samplesPerBlock;
    BusRender out;
    for (auto& channel : out.main)
        channel.assign (total, 0.0f);
    for (int bus = 0; bus < numPartBuses; ++bus)
        if (active[(size_t) bus])
            for (auto& channel : out.buses[(size_t) bus])
                channel.assign (total, 0.0f);

    GrooveEngine engine;
    engine.setMix (mix);
    engine.prepare (sampleRate, samplesPerBlock);
    engine.setSettings (settings);

    for (int block = 0; block < numBlocks; ++block)
    {
        if (block == move.changeBlock)
            engine.setMix (move.changed);

        const auto offset = (size_t) block * (size_t) samplesPerBlock;
        PartOutputs parts;
        for (int bus = 0; bus < numPartBuses; ++bus)
            if (active[(size_t) bus])
                parts.setBus (bus, out.buses[(size_t) bus][0].data() + offset, out.buses[(size_t) bus][1].data() + offset);

        engine.render (out.main[0].data() + offset, out.main[1].data() + offset, samplesPerBlock,
                       positionOfBlock (block, samplesPerBlock), bpm, true, parts);
    }
    return out;
}
} // namespace pelmora::grooves
