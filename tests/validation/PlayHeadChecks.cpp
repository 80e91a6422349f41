// A host transport that jumps, loops, runs backwards, reports no position or odd tempos.
#include "CheckContext.h"
#include "PlayHeadScripts.h"

namespace pelmora::validate
{
namespace
{
void awkwardTransports (CheckContext& context)
{
    auto harness = context.open (48000.0, 512);
    if (harness == nullptr)
        return;

    const double seconds = context.byLevel (2, 6, 24);
    const auto blocks = (juce::int64) (seconds * 48000.0 / 256.0);

    for (const auto& script : awkwardPlayHeads (context.options.seed))
    {
        harness->prepare (48000.0, 512);
        harness->beforeBlock = script.apply;
        harness->processBlocks (blocks, [&] (juce::int64) { return 1 + context.random.nextInt (512); });
        context.expectClean (harness->takeStats(), script.name);
    }
}

void awkwardTransportsInTinyBlocks (CheckContext& context)
{
    auto harness = context.open (44100.0, 7);
    if (harness == nullptr)
        return;

    const auto blocks = (juce::int64) (context.byLevel (2, 4, 16) * 0.25 * 44100.0 / 4.0);
    for (const auto& script : awkwardPlayHeads (context.options.seed + 1))
    {
        harness->prepare (44100.0, 7);
        harness->beforeBlock = script.apply;
        harness->processBlocks (blocks, [&] (juce::int64) { return 1 + context.random.nextInt (7); });
        context.expectClean (harness->takeStats(), script.name + ", in blocks of up to 7 samples");
    }
}
} // namespace

void addPlayHeadChecks (std::vector<Check>& checks)
{
    checks.push_back ({ "awkward-play-heads", "jumps, loops, backwards, pre-roll, no position, odd tempos, non-finite positions", awkwardTransports });
    checks.push_back ({ "awkward-play-heads-tiny-blocks", "the same transports in blocks of 1 to 7 samples", awkwardTransportsInTinyBlocks });
}
} // namespace pelmora::validate
