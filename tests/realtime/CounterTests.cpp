// The counters themselves: they must see what the real-time checks rely on them to see.
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace pelmora::test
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
} // namespace

TEST (Counters, SeeEveryKindOfHeapAllocation)
{
    ScopedAllocationCounter counter;
    auto* fromNew = new double (1.0);
    void* fromMalloc = std::malloc (16);
    void* fromCalloc = std::calloc (4, 4);
    fromMalloc = std::realloc (fromMalloc, 4096);
    juce::HeapBlock<float> fromHeapBlock (64);
    juce::AudioBuffer<float> buffer (2, 100);
    std::vector<int> grown (1000);
    for (const void* p : std::initializer_list<const void*> { fromNew, fromMalloc, fromCalloc, (const void*) fromHeapBlock.get(),
                                                              (const void*) buffer.getReadPointer (0), (const void*) grown.data() })
        keep (p);
    const auto seen = counter.count();

    delete fromNew;
    std::free (fromMalloc);
    std::free (fromCalloc);
    EXPECT_GE (seen, 7u);
}

TEST (Counters, CountOnlyTheirOwnThreadAndScope)
{
    ScopedAllocationCounter counter;
    std::thread other ([] { std::vector<int> elsewhere (100); keep (elsewhere.data()); });
    other.join();
    const auto afterThread = counter.count();

    {
        ScopedAllocationCounter inner;
        std::vector<int> one (10);
        keep (one.data());
        EXPECT_EQ (inner.count(), 1u);
    }
    // The thread's own start-up may allocate on this thread; the other thread's vector does not count.
    EXPECT_EQ (counter.count(), afterThread + 1);
}

TEST (Counters, SeeMutexLocks)
{
    if (! ScopedLockCounter::isAvailable())
        GTEST_SKIP() << "ThreadSanitizer owns the pthread locks in this build";

    std::mutex mutex;
    juce::CriticalSection section;
    ScopedLockCounter counter;
    {
        const std::lock_guard<std::mutex> a (mutex);
        const juce::ScopedLock b (section);
    }
    const juce::ScopedTryLock c (section);
    EXPECT_EQ (counter.count(), 3u);
    EXPECT_NE (ScopedLockCounter::lastLock(), nullptr);
}
} // namespace pelmora::test
