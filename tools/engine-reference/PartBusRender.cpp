#include "PartBusRender.h"

#include "Grooves.h"
#include "engine/GrooveEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelmora::grooves
{
std::vector<BusCase> checkedBusCases()
{
    const BusLayout layouts[] = {
        { "None", noBuses() },
        { "Kick", onlyBus (0) },
        { "Clap", onlyBus (1) },
        { "Hats", onlyBus (2) },
        { "Stabs", onlyBus (3) },
        { "Space", onlyBus (spaceBus) },
        { "AllFive", allBuses() },
        { "MonoMainAllFive", allBuses(), true },
    };
    std::vector<BusCase> cases;
    for (const auto& groove : measuredGrooves())
        for (const auto& layout : layouts)
            cases.push_back ({ groove, layout });
    return cases;
}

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

namespace
{
constexpr float kneeOfTheLimiter = 0.9f;

BusRender renderMix (const GrooveSettings& settings, const GrooveMix& mix, const MixMove& move,
                     std::initializer_list<int> parts, bool dry, int numBlocks, int samplesPerBlock)
{
    auto from = mixOfOnly (mix, parts);
    auto to = MixMove { mixOfOnly (move.changed, parts), move.changeBlock };
    if (dry)
        from.space = to.changed.space = 0.0f;
    return renderWithBuses (settings, from, to, noBuses(), numBlocks, samplesPerBlock);
}
} // namespace

Stereo renderedAlone (const GrooveSettings& settings, const GrooveMix& mix, const MixMove& move, int bus,
                      int numBlocks, int samplesPerBlock)
{
    if (bus != spaceBus)
    {
        auto alone = renderMix (settings, mix, move, { bus }, true, numBlocks, samplesPerBlock).main;
        for (auto& side : alone)
            for (auto& sample : side)
                if (std::abs (sample) >= kneeOfTheLimiter)
                    sample = std::numeric_limits<float>::quiet_NaN();
        return alone;
    }

    const auto wet = renderMix (settings, mix, move, { clapPart, stabsPart }, false, numBlocks, samplesPerBlock).main;
    auto space = renderMix (settings, mix, move, { clapPart, stabsPart }, true, numBlocks, samplesPerBlock).main;
    for (size_t side = 0; side < 2; ++side)
        for (size_t i = 0; i < space[side].size(); ++i)
            space[side][i] = std::abs (wet[side][i]) >= kneeOfTheLimiter ? std::numeric_limits<float>::quiet_NaN()
                                                                         : wet[side][i] - space[side][i];
    return space;
}

std::string firstMismatch (const Stereo& bus, const Stereo& reference, float tolerance)
{
    size_t compared = 0;
    for (size_t side = 0; side < 2; ++side)
    {
        if (bus[side].size() != reference[side].size())
            return "lengths differ";
        for (size_t i = 0; i < reference[side].size(); ++i)
        {
            if (std::isnan (reference[side][i]))
                continue;
            ++compared;
            if (! (std::abs (bus[side][i] - reference[side][i]) <= tolerance))
                return "side " + std::to_string (side) + ", sample " + std::to_string (i) + ": "
                    + std::to_string (bus[side][i]) + " vs " + std::to_string (reference[side][i]);
        }
    }
    return compared > reference[0].size() ? std::string() : "too few samples below the limiter's knee";
}
} // namespace pelmora::grooves
