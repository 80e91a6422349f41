#pragma once

#include <juce_core/juce_core.h>

namespace pelmora::validate
{
// What a run of blocks looked like: written by the thread that processes, read
// after it has stopped.
struct BlockStats
{
    juce::int64 blocks = 0;
    juce::int64 samples = 0;
    juce::int64 nonFinite = 0;
    juce::int64 outOfRange = 0;
    float peak = 0.0f;

    // The first bad sample, as numbers (no text is built on the audio thread).
    juce::int64 firstBadBlock = -1;
    int firstBadChannel = 0;
    int firstBadSample = 0;
    float firstBadValue = 0.0f;

    // Blocks the host kept within its prepared size, and what the plug-in did in them.
    juce::int64 preparedSizeBlocks = 0;
    juce::int64 allocations = 0;
    juce::int64 locks = 0;
    int mostLocksInOneBlock = 0;

    // Blocks longer than prepared (the plug-in may grow its buffers there).
    juce::int64 oversizedBlocks = 0;
    juce::int64 oversizedAllocations = 0;

    void add (const BlockStats& other);
    // Empty when the output was clean and, if `realtime`, the plug-in's code neither
    // allocated nor locked in a block within the prepared size.
    juce::String describeProblems (bool realtime) const;
};
} // namespace pelmora::validate
