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
// Keeps the compiler from eliding an allocation whose result is never used.
void keep (const void* p)
{
    asm volatile(""
                 :
                 : "g"(p)
                 : "memory");
}

void countersSeeDeliberateAllocationsAndLocks (CheckContext& context)
{
    {
        test::ScopedAllocationCounter counter;
        auto* fromNew = new int (1);
        void* fromMalloc = std::malloc (24);
        juce::HeapBlock<float> fromHeapBlock (100);
        keep (fromNew);
        keep (fromMalloc);
        keep (fromHeapBlock.get());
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

    // Inside the module the counters see the plug-in's own code only (not JUCE's VST3
    // wrapper around it, not the host): saving the state runs the plug-in's
    // getStateInformation, which allocates and takes the parameter tree's lock.
    auto harness = context.open (48000.0, 256);
    if (harness == nullptr)
        return;
    harness->beforeBlock = playingAt (124.0).apply;
    harness->processBlocks (4, 256);
    context.expectClean (harness->takeStats(), "the blocks before");

    {
        juce::MemoryBlock state;
        test::ScopedAllocationCounter allocations;
        test::ScopedLockCounter locks;
        harness->plugin().getStateInformation (state);
        const auto seenAllocations = allocations.count(), seenLocks = locks.count();
        context.expect (seenAllocations > 0, "the plug-in's getStateInformation allocated unseen");
        context.expect (seenLocks > 0 || ! test::ScopedLockCounter::isAvailable(),
                        "the parameter tree's lock, taken by the plug-in's getStateInformation, went unseen");
        context.note ("the plug-in's own code saving its state: " + juce::String ((int) seenAllocations)
                      + " allocations and " + juce::String ((int) seenLocks) + " locks seen");
    }

    // JUCE's VST3 wrapper grows its MIDI buffer for a flood of events: an allocation in
    // the module, but not in the plug-in's code, so it does not count against it.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer flood;
    for (int i = 0; i < 2000; ++i)
        flood.addEvent (juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 100), i % 256);
    {
        test::ScopedAllocationCounter allocations;
        harness->plugin().processBlock (buffer, flood);
        context.note ("a block with 2000 MIDI events: " + juce::String ((int) allocations.count())
                      + " allocations by the plug-in's code (JUCE's wrapper grows its own MIDI buffer)");
        context.expect (allocations.count() == 0 || ! realtimeCountsApply(), "the plug-in's code allocated for incoming MIDI");
    }
}

void audioThreadTotals (CheckContext& context)
{
    const auto total = RealtimeTally::instance().total();
    if (! realtimeCountsApply())
    {
        context.note ("not judged in this build: under a sanitizer the host's own allocations cannot be told apart");
        context.expectClean (total, "the whole suite");
        return;
    }

    context.expect (total.preparedSizeBlocks > 0, "no block was processed within the prepared size");
    context.expect (total.allocations == 0, juce::String (total.allocations) + " heap allocations on the audio thread in " + juce::String (total.preparedSizeBlocks) + " blocks within the prepared size");
    context.expect (total.locks == 0, "the plug-in's code took " + juce::String (total.locks) + " locks on the audio thread");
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
