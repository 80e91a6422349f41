#pragma once

#include "Parts.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace pelmora
{
// What the audio thread is doing, shared with the editor and the stage.
// Only atomics: the audio thread writes everything but previewOn, which only
// the editor writes.
struct PlayState
{
    std::atomic<bool> previewOn { false };
    std::atomic<bool> playing { false };
    std::atomic<bool> hostPlaying { false };
    std::atomic<double> positionBeats { 0.0 };
    std::atomic<double> hostBpm { 0.0 };
    std::atomic<double> bpm { 124.0 };
    std::array<std::atomic<int>, numParts> triggerCounts {}; // per part; only ever increased, wraps freely
    std::atomic<int> currentChord { 0 };
    std::atomic<float> peakLevel { 0.0f };
    std::atomic<std::uint32_t> blocksRendered { 0 }; // every block the audio device asked for; wraps freely
};
} // namespace pelmora
