/*
 * Splits a block into runs of at most SawLaneGroup::maxRun samples. For each run it groups the
 * active saw-model voices by age mod 16 and has renderSawLanes fill each group's interleaved
 * output. It then walks the pool in order: grouped voices are added from their lane, and other
 * active voices render directly. groupOf and laneOf are written during grouping and read during
 * mixing, so in each run grouping must come first.
 */
#include "StabPoolRenderer.h"

#include <algorithm>

namespace pelmora
{
void StabPoolRenderer::render (StabVoice* voices, int count, float* left, float* right, int numSamples) noexcept
{
    // Voices past maxVoices are never rendered, because order, groupOf and laneOf hold only
    // maxVoices entries.
    count = std::min (count, maxVoices);
    // The last run takes the remainder; for example, a block of maxRun + 10 samples gives runs of
    // maxRun and 10.
    for (int done = 0; done < numSamples; done += SawLaneGroup::maxRun)
        renderRun (voices, count, left + done, right + done, std::min (SawLaneGroup::maxRun, numSamples - done));
}

// Puts the sounding saw voices into groups of the path's lane count, in order
// of their position within the filters' 16-sample cycle, and renders each.
int StabPoolRenderer::groupSawVoices (StabVoice* voices, int count, int numSamples) noexcept
{
    int order[maxVoices];
    int sawVoices = 0;
    for (int i = 0; i < count; ++i)
    {
        // Every voice is reset here, so a voice that was grouped in the previous run but has since
        // ended falls to the direct path, which skips inactive voices.
        groupOf[i] = -1;
        if (voices[i].active && voices[i].hasSawModel())
            order[sawVoices++] = i;
    }

    // An insertion sort: stable, and std::stable_sort may allocate.
    auto phaseOf = [voices] (int i) { return voices[i].age % 16; };
    for (int i = 1; i < sawVoices; ++i)
        for (int j = i; j > 0 && phaseOf (order[j - 1]) > phaseOf (order[j]); --j)
            std::swap (order[j - 1], order[j]);

    // Sorted phases 0, 0, 5, 9 with two lanes make the groups {0, 0} and {5, 9}; the last group
    // may hold fewer voices than there are lanes.
    const int lanes = laneCount (path);
    int numGroups = 0;
    // Saw voices beyond maxGroups groups keep groupOf -1 and are rendered one by one in renderRun.
    for (int first = 0; first < sawVoices && numGroups < maxGroups; first += lanes)
    {
        auto& group = groups[numGroups];
        group.count = std::min (lanes, sawVoices - first);
        group.output = outputs[numGroups];
        group.levels = levels[numGroups];
        for (int l = 0; l < group.count; ++l)
        {
            const int voice = order[first + l];
            group.voices[l] = &voices[voice];
            groupOf[voice] = numGroups;
            laneOf[voice] = l;
        }
        renderSawLanes (path, group, numSamples);
        ++numGroups;
    }
    return numGroups;
}

void StabPoolRenderer::renderRun (StabVoice* voices, int count, float* left, float* right, int numSamples) noexcept
{
    groupSawVoices (voices, count, numSamples);

    const int lanes = laneCount (path);
    for (int i = 0; i < count; ++i)
    {
        if (groupOf[i] < 0)
        {
            if (voices[i].active)
                voices[i].render (left, right, numSamples);
            continue;
        }

        const auto& group = groups[groupOf[i]];
        // The output is interleaved per sample: the lanes' left values, then their right values.
        // So the stride is 2 * lanes and the right channel sits lanes further on.
        const float* out = group.output + laneOf[i];
        // Fewer than numSamples when the voice ended inside the run; the later samples get nothing
        // added.
        const int rendered = group.rendered[laneOf[i]];
        for (int k = 0; k < rendered; ++k)
        {
            left[k] += out[k * 2 * lanes];
            right[k] += out[k * 2 * lanes + lanes];
        }
    }
}
} // namespace pelmora
