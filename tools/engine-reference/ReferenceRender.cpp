#include "ReferenceRender.h"

#include "engine/GrooveEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace pelmora::reference
{
namespace
{
bool pausedAt (const ReferenceCase& c, double seconds)
{
    return std::any_of (c.pauses.begin(), c.pauses.end(),
                        [seconds] (const Pause& p) { return seconds >= p.fromSeconds && seconds < p.toSeconds; });
}

std::uint32_t bitsOf (float x)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

void hashWord (std::uint64_t& hash, std::uint32_t word)
{
    for (int b = 0; b < 4; ++b)
    {
        hash ^= (word >> (8 * b)) & 0xFFu;
        hash *= 0x100000001B3ull;
    }
}
} // namespace

Render renderCase (const ReferenceCase& c)
{
    return renderCase (c, fastestVectorPath());
}

Render renderCase (const ReferenceCase& c, VectorPath path)
{
    const auto total = (size_t) std::llround (c.seconds * c.sampleRate);
    Render out { std::vector<float> (total, 0.0f), std::vector<float> (total, 0.0f) };

    GrooveEngine engine;
    engine.setMix (c.mix);
    engine.prepare (c.sampleRate, c.preparedBlockSize);
    engine.setVectorPath (path);
    engine.setSettings (c.settings);

    double position = 0.0;
    size_t nextChange = 0;
    size_t done = 0;
    for (size_t block = 0; done < total; ++block)
    {
        const double now = (double) done / c.sampleRate;
        for (; nextChange < c.mixChanges.size() && c.mixChanges[nextChange].atSeconds <= now; ++nextChange)
            engine.setMix (c.mixChanges[nextChange].mix);

        const bool playing = ! pausedAt (c, now);
        const auto n = std::min ((size_t) c.blockSizes[block % c.blockSizes.size()], total - done);
        engine.render (out.left.data() + done, out.right.data() + done, (int) n, position, c.bpm, playing);
        if (playing)
            position += (double) n * c.bpm / 60.0 / c.sampleRate;
        done += n;
    }
    return out;
}

std::vector<std::uint64_t> secondHashes (const Render& render, double sampleRate)
{
    const auto perSecond = (size_t) sampleRate;
    std::vector<std::uint64_t> hashes;
    for (size_t start = 0; start < render.left.size(); start += perSecond)
    {
        std::uint64_t hash = 0xCBF29CE484222325ull;
        const auto end = std::min (start + perSecond, render.left.size());
        for (size_t i = start; i < end; ++i)
        {
            hashWord (hash, bitsOf (render.left[i]));
            hashWord (hash, bitsOf (render.right[i]));
        }
        hashes.push_back (hash);
    }
    return hashes;
}

std::string formatReference (const std::vector<std::string>& names, const HashTable& table)
{
    std::ostringstream text;
    text << "# The groove engine's output, pinned: for each case of tools/engine-reference/ReferenceCases.cpp\n"
            "# a 64-bit FNV-1a hash of every second's samples. Written by pelmora-engine-reference.\n";
    for (const auto& name : names)
    {
        text << name;
        for (const auto hash : table.at (name))
        {
            char hex[20];
            std::snprintf (hex, sizeof hex, " %016llx", (unsigned long long) hash);
            text << hex;
        }
        text << '\n';
    }
    return text.str();
}

HashTable parseReference (const std::string& text)
{
    HashTable table;
    std::istringstream lines (text);
    std::string line;
    while (std::getline (lines, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields (line);
        std::string name, hex;
        fields >> name;
        auto& hashes = table[name];
        while (fields >> hex)
            hashes.push_back (std::stoull (hex, nullptr, 16));
    }
    return table;
}
} // namespace pelmora::reference
