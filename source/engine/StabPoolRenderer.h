#pragma once

#include "SawLanes.h"
#include "StabVoice.h"

namespace pelmora
{
// Renders the pool of stab voices into two channels: the saw-model voices
// several at a time in vector lanes (those whose filters move on the same
// samples together), the other models one by one, and every voice added in
// the order of the pool, so the sum is the one rendering each in turn gives.
class StabPoolRenderer
{
public:
    static constexpr int maxVoices = 32;

    void setVectorPath (VectorPath newPath) noexcept { path = supportedVectorPath (newPath); }
    VectorPath vectorPath() const noexcept { return path; }

    void render (StabVoice* voices, int count, float* left, float* right, int numSamples) noexcept;

private:
    static constexpr int width = 2 * SawLaneGroup::maxLanes;
    static constexpr int maxGroups = maxVoices / 2; // every path has at least two lanes

    void renderRun (StabVoice* voices, int count, float* left, float* right, int numSamples) noexcept;
    int groupSawVoices (StabVoice* voices, int count, int numSamples) noexcept;

    VectorPath path = VectorPath::baseline;
    SawLaneGroup groups[maxGroups];
    int groupOf[maxVoices] {}; // -1: not in a group
    int laneOf[maxVoices] {};
    alignas (32) float outputs[maxGroups][SawLaneGroup::maxRun * width] {};
    alignas (64) float levels[maxGroups][SawLaneGroup::maxRun * width] {};
};
} // namespace pelmora
