#include "PluginHarness.h"

#include "RealtimeTally.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"

#include <cmath>
#include <limits>

namespace pelmora::validate
{
namespace
{
constexpr int defaultHeadroomBlock = 8192;
}

PluginHarness::PluginHarness (std::unique_ptr<juce::AudioProcessor> i) : instance (std::move (i))
{
    instance->setPlayHead (&playHead);
    playHead.set (false, {}, {});

    if (dynamic_cast<juce::AudioPluginInstance*> (instance.get()) != nullptr)
        attribution = std::make_unique<test::ScopedCallerAttribution> ("TWK Pelmora", "7pelmora");
    midi.ensureSize (64 * 1024);
    midiIn.ensureSize (64 * 1024);
}

PluginHarness::~PluginHarness()
{
    RealtimeTally::instance().add (stats);
    instance->releaseResources();
    instance->setPlayHead (nullptr);
}

void PluginHarness::prepare (double sampleRate, int maximumBlock, int largestBlock)
{
    rate = sampleRate;
    preparedSize = maximumBlock;
    blocksSincePrepare = 0;

    const int channels = std::max ({ 2, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels() });
    const int capacity = std::max ({ maximumBlock, largestBlock, defaultHeadroomBlock });
    buffer.setSize (channels, capacity);
    output.setSize (channels, capacity);

    // A hosted instance passes the size on itself (and must see it change to set up
    // again); the processor in this process is told it as a plug-in wrapper would.
    if (attribution == nullptr)
        instance->setRateAndBufferSizeDetails (sampleRate, maximumBlock);
    instance->prepareToPlay (sampleRate, maximumBlock);
}

void PluginHarness::release()
{
    instance->releaseResources();
}

void PluginHarness::process (int numSamples)
{
    jassert (numSamples <= buffer.getNumSamples());

    if (beforeBlock)
        beforeBlock (*this, blocksSincePrepare, numSamples);

    const int channels = std::max (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), std::numeric_limits<float>::quiet_NaN(), numSamples);

    // A view of the first numSamples samples: no allocation for a few channels.
    juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, numSamples);
    midi.clear();
    midi.addEvents (midiIn, 0, numSamples, 0);
    midiIn.clear();

    std::size_t allocations = 0, locks = 0;
    {
        test::ScopedAllocationCounter allocationCounter;
        test::ScopedLockCounter lockCounter;
        instance->processBlock (block, midi);
        allocations = allocationCounter.count();
        locks = lockCounter.count();
    }

    if (numSamples <= preparedSize)
    {
        ++stats.preparedSizeBlocks;
        stats.allocations += (juce::int64) allocations;
        stats.locks += (juce::int64) locks;
        stats.mostLocksInOneBlock = std::max (stats.mostLocksInOneBlock, (int) locks);
    }
    else
    {
        ++stats.oversizedBlocks;
        stats.oversizedAllocations += (juce::int64) allocations;
    }

    lastSize = numSamples;
    inspectOutput (numSamples);
    ++blocksSincePrepare;
}

void PluginHarness::inspectOutput (int numSamples)
{
    const int channels = std::max (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());

    for (int c = 0; c < channels; ++c)
    {
        const float* samples = buffer.getReadPointer (c);
        output.copyFrom (c, 0, samples, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            const float x = samples[i];
            const bool finite = std::isfinite (x);
            const bool inRange = finite && std::abs (x) <= 1.0f;

            if (finite)
                stats.peak = std::max (stats.peak, std::abs (x));
            if (! finite)
                ++stats.nonFinite;
            else if (! inRange)
                ++stats.outOfRange;

            if (! inRange && stats.firstBadBlock < 0)
            {
                stats.firstBadBlock = stats.blocks;
                stats.firstBadChannel = c;
                stats.firstBadSample = i;
                stats.firstBadValue = x;
            }
        }
    }

    ++stats.blocks;
    stats.samples += numSamples;
}

void PluginHarness::processBlocks (juce::int64 count, int numSamples)
{
    for (juce::int64 b = 0; b < count; ++b)
        process (numSamples);
}

void PluginHarness::processBlocks (juce::int64 count, const std::function<int (juce::int64)>& sizeOf)
{
    for (juce::int64 b = 0; b < count; ++b)
        process (sizeOf (b));
}

BlockStats PluginHarness::takeStats()
{
    RealtimeTally::instance().add (stats);
    auto taken = stats;
    stats = {};
    return taken;
}
} // namespace pelmora::validate
