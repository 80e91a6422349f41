// Every sample rate with every block size, fixed and varying, and blocks longer than prepared.
#include "CheckContext.h"
#include "PlayHeadScripts.h"

namespace pelmora::validate
{
namespace
{
const double sampleRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
const int blockSizes[] = { 1, 7, 32, 64, 511, 512, 1024, 4096 };

juce::int64 blocksFor (double seconds, double rate, int blockSize)
{
    return std::max<juce::int64> (8, (juce::int64) (seconds * rate / blockSize));
}

void everyRateAndBlockSize (CheckContext& context)
{
    const double seconds = context.byLevel (2, 4, 16) * 0.25;

    for (const double rate : sampleRates)
    {
        // A new instance per rate; re-prepared for each block size, as hosts do.
        auto harness = context.open (rate, 512);
        if (harness == nullptr)
            return;

        for (const int blockSize : blockSizes)
        {
            const auto situation = juce::String (rate / 1000.0, 2) + " kHz, blocks of " + juce::String (blockSize);
            harness->prepare (rate, blockSize);
            harness->beforeBlock = playingAt (124.0).apply;

            const auto count = blocksFor (seconds, rate, blockSize);
            harness->processBlocks (count, blockSize);
            const auto fixed = harness->takeStats();
            context.expectClean (fixed, situation);
            context.expect (fixed.peak > 0.01f, situation + ": the groove did not sound (peak " + juce::String (fixed.peak) + ")");

            // Hosts also send shorter blocks than they announced, of any length.
            harness->processBlocks (count, [&] (juce::int64) { return 1 + context.random.nextInt (blockSize); });
            context.expectClean (harness->takeStats(), situation + " or shorter");
        }
    }
}

// VST3 forbids a host to pass more samples than the maximum it set up, and JUCE's VST3
// wrapper relies on it: its scratch buffers hold that maximum, and a longer block is
// written and read past their end before and after the plug-in's own code runs. So the
// plug-in's handling of longer blocks (growing its render buffer) is checked on its
// processor directly, in this process.
void blocksLongerThanPrepared (CheckContext& context)
{
    const int preparedSizes[] = { 1, 64, 512 };
    const double rates[] = { 44100.0, 192000.0 };

    for (const double rate : rates)
        for (const int prepared : preparedSizes)
        {
            auto harness = context.openInProcess (rate, prepared);
            harness->prepare (rate, prepared, 16384);
            harness->beforeBlock = playingAt (124.0).apply;

            const int longer[] = { prepared + 1, 2 * prepared + 3, 4096, 16384 };
            for (int round = 0; round < context.byLevel (2, 8, 32); ++round)
                for (const int size : longer)
                {
                    harness->process (size);
                    harness->processBlocks (3, prepared);
                }

            const auto stats = harness->takeStats();
            context.expectClean (stats, juce::String (rate / 1000.0, 2) + " kHz prepared for " + juce::String (prepared) + ", with longer blocks");
            context.expect (stats.peak > 0.01f, "longer blocks at " + juce::String (rate) + " Hz: nothing sounded");
            context.expect (stats.oversizedAllocations > 0, "growing the render buffer went unseen by the allocation counter");
        }
}

// What a VST3 host does instead when its buffer size grows: set up again with the new
// maximum, while the transport keeps running, and carry on.
void bufferSizeChangesWhilePlaying (CheckContext& context)
{
    auto harness = context.open (48000.0, 64);
    if (harness == nullptr)
        return;
    harness->beforeBlock = playingAt (124.0, 16.0).apply;

    for (int round = 0; round < context.byLevel (12, 48, 200); ++round)
    {
        const int size = blockSizes[context.random.nextInt ((int) std::size (blockSizes))];
        harness->prepare (48000.0, size);
        harness->processBlocks (std::max (4, 4096 / size), size);
    }
    context.expectClean (harness->takeStats(), "buffer size changed between blocks while playing");
}

void offlineRendering (CheckContext& context)
{
    auto harness = context.open (48000.0, 1024);
    if (harness == nullptr)
        return;
    harness->beforeBlock = playingAt (124.0).apply;

    for (int round = 0; round < context.byLevel (2, 6, 20); ++round)
    {
        harness->release();
        harness->plugin().setNonRealtime (round % 2 == 0);
        harness->prepare (48000.0, 1024);
        harness->processBlocks (100, 1024);
    }
    context.expectClean (harness->takeStats(), "switching between real-time and offline rendering");
}
} // namespace

void addRateAndBlockChecks (std::vector<Check>& checks)
{
    checks.push_back ({ "rates-and-block-sizes", "22.05 to 192 kHz with blocks of 1 to 4096 samples, fixed and varying", everyRateAndBlockSize });
    checks.push_back ({ "blocks-longer-than-prepared", "the processor given blocks up to 16384 samples after preparing for 1, 64 or 512", blocksLongerThanPrepared });
    checks.push_back ({ "buffer-size-changes", "set up again with another maximum block size while playing", bufferSizeChangesWhilePlaying });
    checks.push_back ({ "offline-rendering", "released, switched to offline and back, prepared again", offlineRendering });
}
} // namespace pelmora::validate
