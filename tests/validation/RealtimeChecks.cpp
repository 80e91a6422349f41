// The counters' own proof (they see a deliberate allocation and lock, also from
// inside the plug-in module), and the suite's totals for the audio thread.
#include "CheckContext.h"
#include "PlayHeadScripts.h"
#include "RealtimeTally.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"

#include <dlfcn.h>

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

    // Inside the module: a block carrying far more MIDI events than JUCE's VST3 wrapper
    // keeps room for makes the wrapper grow its MIDI buffer, an allocation in the
    // module's own code that the counter must see and place there.
    auto harness = context.open (48000.0, 256);
    if (harness == nullptr)
        return;
    harness->beforeBlock = playingAt (124.0).apply;
    harness->processBlocks (4, 256);
    context.expectClean (harness->takeStats(), "the blocks before the deliberate allocation");

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer flood;
    for (int i = 0; i < 2000; ++i)
        flood.addEvent (juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 100), i % 256);

    std::size_t seen = 0;
    const void* callers[8] {};
    int numCallers = 0;
    {
        test::ScopedAllocationCounter counter;
        harness->plugin().processBlock (buffer, flood);
        seen = counter.count();
        numCallers = test::ScopedAllocationCounter::recentCallers (callers, 8);
    }
    context.expect (seen > 0, "the wrapper's MIDI buffer grew unseen by the allocation counter");

    if (numCallers > 0)
    {
        juce::StringArray places;
        bool inModule = false;
        for (int i = 0; i < numCallers; ++i)
        {
            Dl_info info {};
            const auto place = dladdr (callers[i], &info) != 0 && info.dli_fname != nullptr
                                   ? juce::File (info.dli_fname).getFileName() : juce::String ("?");
            inModule = inModule || place.contains ("TWK Pelmora");
            places.addIfNotAlreadyThere (place);
        }
        context.expect (inModule, "no counted allocation came from the module; callers in " + places.joinIntoString (", "));
        context.note (juce::String ((int) seen) + " allocations seen in the MIDI-flooded block, made from "
                      + places.joinIntoString (", "));
    }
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
