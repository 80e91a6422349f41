#include "BlockStats.h"

namespace pelmora::validate
{
void BlockStats::add (const BlockStats& other)
{
    if (firstBadBlock < 0 && other.firstBadBlock >= 0)
    {
        firstBadBlock = blocks + other.firstBadBlock;
        firstBadChannel = other.firstBadChannel;
        firstBadSample = other.firstBadSample;
        firstBadValue = other.firstBadValue;
    }

    blocks += other.blocks;
    samples += other.samples;
    nonFinite += other.nonFinite;
    outOfRange += other.outOfRange;
    peak = std::max (peak, other.peak);
    preparedSizeBlocks += other.preparedSizeBlocks;
    allocations += other.allocations;
    locks += other.locks;
    mostLocksInOneBlock = std::max (mostLocksInOneBlock, other.mostLocksInOneBlock);
    oversizedBlocks += other.oversizedBlocks;
    oversizedAllocations += other.oversizedAllocations;
}

juce::String BlockStats::describeProblems (bool realtime) const
{
    juce::StringArray problems;

    if (nonFinite > 0 || outOfRange > 0)
        problems.add (juce::String (nonFinite) + " non-finite and " + juce::String (outOfRange)
                      + " out-of-range samples; the first in block " + juce::String (firstBadBlock) + ", channel "
                      + juce::String (firstBadChannel) + ", sample " + juce::String (firstBadSample) + ": "
                      + juce::String (firstBadValue));

    if (realtime && allocations > 0)
        problems.add (juce::String (allocations) + " heap allocations on the audio thread in "
                      + juce::String (preparedSizeBlocks) + " blocks within the prepared size");

    if (realtime && locks > 0)
        problems.add (juce::String (locks) + " locks taken on the audio thread, up to "
                      + juce::String (mostLocksInOneBlock) + " in one block");

    return problems.joinIntoString ("; ");
}
} // namespace pelmora::validate
