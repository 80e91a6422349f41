#pragma once

#include "vocabulary/VectorPath.h"

namespace pelmora
{
struct StabVoice;

// The saw voices render on either vector path (vocabulary/VectorPath.h) with
// the same samples to the bit; AVX2 renders twice the voices per instruction.

// Voices rendered side by side on a path: 2 on the baseline, 4 with AVX2.
int laneCount (VectorPath path) noexcept;

// Up to four saw-model voices, rendered side by side for up to maxRun samples,
// each exactly as it would be on its own.
struct SawLaneGroup
{
    static constexpr int maxLanes = 4;
    static constexpr int maxRun = 128;

    StabVoice* voices[maxLanes] {};
    int count = 0; // from 1 to the path's lane count

    // Filled in by renderSawLanes: how many samples each voice sounded (fewer
    // than asked when it ended, it is then inactive) and every sample's output,
    // as rows of the voices' left values followed by their right values,
    // 2 * laneCount floats per sample.
    int rendered[maxLanes] {};
    float* output = nullptr;

    // Working space for the voices' levels, maxRun * 2 * maxLanes floats, zeroed
    // before its first use and kept between calls: lanes without a voice read
    // it as it is, so it must never hold anything but finite values.
    float* levels = nullptr;
};

void renderSawLanes (VectorPath path, SawLaneGroup& group, int numSamples) noexcept;
} // namespace pelmora
