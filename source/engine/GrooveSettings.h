#pragma once

#include "vocabulary/Parts.h"

#include <array>

namespace pelmora
{
// The musical settings the engine builds its loop from.
struct GrooveSettings
{
    std::array<bool, numParts> partOn { true, true, true, true };
    std::array<int, numParts> sound { 0, 0, 0, 2 };
    std::array<int, numParts> pattern { 0, 0, 0, 0 };
    std::array<float, numParts> levelDb { 0.0f, -4.0f, -6.0f, -3.0f }; // carried along, not compared
    int chords = 0;
    int key = 9;
    int bars = 4;
    float swing = 0.15f;

    // Levels are ignored: they reach the engine through GrooveMix. A NaN swing never compares equal.
    bool operator== (const GrooveSettings& other) const noexcept
    {
        return partOn == other.partOn && sound == other.sound && pattern == other.pattern
            && chords == other.chords && key == other.key && bars == other.bars
            && swing == other.swing;
    }

    bool operator!= (const GrooveSettings& other) const noexcept { return ! (*this == other); }
};

// The mix the engine applies to the four parts.
struct GrooveMix
{
    std::array<float, numParts> levelDb { 0.0f, -4.0f, -6.0f, -3.0f };
    float space = 0.25f;
    float volumeDb = -4.0f;
};
} // namespace pelmora
