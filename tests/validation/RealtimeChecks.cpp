// The counters' own proof (they see a deliberate allocation and lock, also from
// inside the plug-in module), and the suite's totals for the audio thread.
#include "CheckContext.h"
#include "PlayHeadScripts.h"
#include "RealtimeTally.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"

#include <cstdlib>
#include <mutex>

namespace pelmora::validate
{
namespace
{
void countersSeeDeliberateAllocationsAndLocks (CheckContext& context)
{
    {
        test::ScopedAllocationCounter counter;
        auto* fromNew = new int (1);
        void* fromMalloc = std::malloc (24);
        juce::HeapBlock<float> fromHeapBlock (100);
        const auto seen = counter.count();
        delete fromNew;
        std::free (fromMalloc);
        context.expect (seen >= 3, "the allocation counter saw " + juce::String ((int) seen) + " of 3 deliberate allocations");
    }

    if (test::ScopedLockCounter::isAvailable())
    {
        std::mutex mutex;
        juce::CriticalSection section;
        test::ScopedLockCounter counter;
        {
            const std::lock_guard<std::mutex> a (mutex);
            const juce::ScopedLock b (section);
        }
        context.expect (counter.count() == 2, "the lock counter saw " + juce::String ((int) counter.count()) + " of 2 deliberate locks");
    }
    else
        context.note ("lock counting is not available in this build (ThreadSanitizer owns the pthread locks)");

    // Inside the module: a block longer than prepared makes the plug-in grow its
    // render buffer, an allocation the counter must see although it happens in the
    // module's own code.
    auto harness = context.open (48000.0, 256);
    if (harness == nullptr)
        return;
    harness->beforeBlock = playingAt (124.0).apply;
    harness->processBlocks (4, 256);
    harness->process (2048);
    const auto stats = harness->takeStats();

    context.expect (stats.oversizedBlocks == 1 && stats.oversizedAllocations > 0,
                    "a block longer than prepared made the plug-in allocate, but the counter saw "
                        + juce::String (stats.oversizedAllocations) + " allocations");
    context.expectClean (stats, "the blocks around the deliberate allocation");

    if (test::ScopedLockCounter::isAvailable())
        context.note ("locks per block inside the module: " + juce::String (stats.mostLocksInOneBlock)
                      + " (the VST3 wrapper's callback lock)");
}

void audioThreadTotals (CheckContext& context)
{
    const auto total = RealtimeTally::instance().total();

    context.expect (total.preparedSizeBlocks > 0, "no block was processed within the prepared size");
    context.expect (total.allocations == 0, juce::String (total.allocations) + " heap allocations on the audio thread in "
                                                + juce::String (total.preparedSizeBlocks) + " blocks within the prepared size");
    // JUCE's VST3 wrapper takes its callback lock (uncontended) once per block; the
    // plug-in's own code takes none.
    context.expect (total.mostLocksInOneBlock <= 1 && ! total.anotherLockSeen,
                    "the audio thread took up to " + juce::String (total.mostLocksInOneBlock) + " locks in one block"
                        + (total.anotherLockSeen ? ", not always the same one" : ""));
    context.expectClean (total, "the whole suite");
    context.note (juce::String (total.allocations) + " allocations, " + juce::String (total.locks) + " locks in "
                  + juce::String (total.preparedSizeBlocks) + " blocks");
}
} // namespace

void addRealtimeChecks (std::vector<Check>& checks)
{
    checks.push_back ({ "counters", "the allocation and lock counters see deliberate ones, also inside the module",
                        countersSeeDeliberateAllocationsAndLocks });
}

void addRealtimeTotalsCheck (std::vector<Check>& checks)
{
    checks.push_back ({ "audio-thread-totals", "no allocation and no lock of the plug-in's own on the audio thread, all suite long",
                        audioThreadTotals });
}
} // namespace pelmora::validate
