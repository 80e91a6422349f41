#include "ExportNaming.h"

#include "core/Names.h"

#include <algorithm>

namespace pelmora
{
namespace
{
int clampedPart (int part) noexcept
{
    return std::clamp (part, exportWholeLoop, numExportParts - 1);
}

bool holdsChords (int part) noexcept
{
    return part == exportWholeLoop || part == 4;
}
} // namespace

juce::String fileName (const GrooveSettings& settings, int part, double bpm)
{
    const int p = clampedPart (part);
    const juce::String label = p == exportWholeLoop ? juce::String ("Loop") : partNames()[p - 1];
    const juce::String key = holdsChords (p) ? keyNames()[std::clamp (settings.key, 0, 11)] + "m " : juce::String();

    return "TWK Pelmora " + label + " " + key + juce::String (juce::roundToInt (bpm)) + " BPM";
}

GrooveSettings soloCopy (const GrooveSettings& settings, int part)
{
    GrooveSettings copy = settings;
    const int p = clampedPart (part);

    if (p != exportWholeLoop)
        for (int i = 0; i < numParts; ++i)
            copy.partOn[(size_t) i] = (i == p - 1);

    return copy;
}

double exportTempo (double hostBpm, float tempoParameter)
{
    return hostBpm > 0.0 ? hostBpm : (double) tempoParameter;
}
} // namespace pelmora
