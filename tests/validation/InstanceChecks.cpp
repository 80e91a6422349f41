// Many instances opened and closed, one after another and several alive at once.
#include "AudioThread.h"
#include "CheckContext.h"
#include "PlayHeadScripts.h"

namespace pelmora::validate
{
namespace
{
void oneAfterAnother (CheckContext& context)
{
    const int count = context.byLevel (12, 50, 200);
    const double rates[] = { 44100.0, 48000.0, 96000.0 };

    for (int i = 0; i < count; ++i)
    {
        auto harness = context.open (rates[i % 3], 256);
        if (harness == nullptr)
            return;
        harness->beforeBlock = playingAt (124.0).apply;
        harness->processBlocks (i % 4 == 0 ? 0 : 8, 256); // some are closed without ever processing
        context.expectClean (harness->takeStats(), "instance " + juce::String (i));
    }
    context.note (juce::String (count) + " instances opened, processed and closed");
}

void sideBySide (CheckContext& context)
{
    const int count = context.byLevel (4, 8, 16);
    const double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    const int blocks[] = { 64, 512, 1024, 7 };

    std::vector<std::unique_ptr<PluginHarness>> harnesses;
    for (int i = 0; i < count; ++i)
    {
        auto harness = context.open (rates[i % 6], blocks[i % 4]);
        if (harness == nullptr)
            return;
        harness->beforeBlock = playingAt (100.0 + 7.0 * i, i).apply;
        harnesses.push_back (std::move (harness));
    }

    // One audio thread serves every instance in turn, as a host with several tracks does,
    // while the message thread opens and closes further instances.
    const juce::int64 rounds = context.byLevel (400, 1600, 6400);
    juce::int64 round = 0;
    AudioThread audio ([&] {
        for (auto& h : harnesses)
            h->process (h->preparedBlockSize());
        return ++round < rounds;
    });

    int extraInstances = 0;
    audio.runWhile ([&] {
        if (auto extra = context.open (48000.0, 128))
        {
            extra->beforeBlock = playingAt (124.0).apply;
            extra->processBlocks (4, 128);
            context.expectClean (extra->takeStats(), "an instance opened while others played");
            ++extraInstances;
        }
    });

    for (size_t i = 0; i < harnesses.size(); ++i)
    {
        const auto stats = harnesses[i]->takeStats();
        context.expectClean (stats, "instance " + juce::String ((int) i) + " of " + juce::String (count) + " side by side");
        context.expect (stats.peak > 0.01f, "instance " + juce::String ((int) i) + " played nothing");
    }

    // Closed in a shuffled order.
    while (! harnesses.empty())
        harnesses.erase (harnesses.begin() + context.random.nextInt ((int) harnesses.size()));

    context.note (juce::String (count) + " instances side by side for " + juce::String (rounds) + " rounds, "
                  + juce::String (extraInstances) + " more opened and closed meanwhile");
}
} // namespace

void addInstanceChecks (std::vector<Check>& checks)
{
    checks.push_back ({ "instances-one-after-another", "open, process and close instance after instance", oneAfterAnother });
    checks.push_back ({ "instances-side-by-side", "several instances at once on one audio thread, others opened and closed meanwhile", sideBySide });
}
} // namespace pelmora::validate
