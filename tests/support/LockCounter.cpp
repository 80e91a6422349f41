#include "LockCounter.h"
#include "CallerAttribution.h"
#include "SanitizerBuild.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <ctime>

namespace
{
thread_local int countingDepth = 0;
thread_local std::size_t acquisitions = 0;
thread_local const void* lastAcquired = nullptr;

// Called from the lock functions below, one frame above their caller.
[[maybe_unused]] inline void noteLock (const void* lock) noexcept
{
    if (countingDepth > 0 && pelmora::test::detail::eventCounts())
    {
        ++acquisitions;
        lastAcquired = lock;
    }
}
} // namespace

#if ! PELMORA_THREAD_SANITIZER

namespace
{
// The C library's own function of that name, found once and kept.
template <typename Function>
Function nextDefinition (std::atomic<Function>& cached, const char* name) noexcept
{
    auto f = cached.load (std::memory_order_acquire);
    if (f == nullptr)
    {
        f = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
        cached.store (f, std::memory_order_release);
    }
    return f;
}

using MutexFunction = int (*) (pthread_mutex_t*);
using TimedMutexFunction = int (*) (pthread_mutex_t*, const timespec*);
using RwLockFunction = int (*) (pthread_rwlock_t*);

std::atomic<MutexFunction> realMutexLock { nullptr };
std::atomic<MutexFunction> realMutexTryLock { nullptr };
std::atomic<TimedMutexFunction> realMutexTimedLock { nullptr };
std::atomic<RwLockFunction> realReadLock { nullptr };
std::atomic<RwLockFunction> realWriteLock { nullptr };

// Looked up before main, so that no lookup (which may allocate) happens inside a counted scope.
struct EarlyLookup
{
    EarlyLookup()
    {
        nextDefinition (realMutexLock, "pthread_mutex_lock");
        nextDefinition (realMutexTryLock, "pthread_mutex_trylock");
        nextDefinition (realMutexTimedLock, "pthread_mutex_timedlock");
        nextDefinition (realReadLock, "pthread_rwlock_rdlock");
        nextDefinition (realWriteLock, "pthread_rwlock_wrlock");
    }
} earlyLookup;
} // namespace

 #define PELMORA_EXPORTED __attribute__ ((visibility ("default")))

extern "C"
{
    PELMORA_EXPORTED int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
    {
        noteLock (mutex);
        return nextDefinition (realMutexLock, "pthread_mutex_lock") (mutex);
    }

    PELMORA_EXPORTED int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
    {
        noteLock (mutex);
        return nextDefinition (realMutexTryLock, "pthread_mutex_trylock") (mutex);
    }

    PELMORA_EXPORTED int pthread_mutex_timedlock (pthread_mutex_t* mutex, const timespec* timeout) noexcept
    {
        noteLock (mutex);
        return nextDefinition (realMutexTimedLock, "pthread_mutex_timedlock") (mutex, timeout);
    }

    PELMORA_EXPORTED int pthread_rwlock_rdlock (pthread_rwlock_t* lock) noexcept
    {
        noteLock (lock);
        return nextDefinition (realReadLock, "pthread_rwlock_rdlock") (lock);
    }

    PELMORA_EXPORTED int pthread_rwlock_wrlock (pthread_rwlock_t* lock) noexcept
    {
        noteLock (lock);
        return nextDefinition (realWriteLock, "pthread_rwlock_wrlock") (lock);
    }
}

#endif

namespace pelmora::test
{
ScopedLockCounter::ScopedLockCounter() : startCount (acquisitions)
{
    ++countingDepth;
}

ScopedLockCounter::~ScopedLockCounter()
{
    --countingDepth;
}

std::size_t ScopedLockCounter::count() const
{
    return acquisitions - startCount;
}

const void* ScopedLockCounter::lastLock()
{
    return lastAcquired;
}

bool ScopedLockCounter::isAvailable()
{
    return ! PELMORA_THREAD_SANITIZER;
}
} // namespace pelmora::test
