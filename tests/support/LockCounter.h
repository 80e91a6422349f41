#pragma once

#include <cstddef>

// Counts the pthread mutex and read-write lock acquisitions (lock, trylock, timed
// lock) made by the current thread while a scope is open, including those made from
// a plug-in module loaded with dlopen: the program exports its own pthread lock
// functions, which count and then call the C library's.
//
// ThreadSanitizer owns these functions itself; in such a build nothing is counted
// and isAvailable() is false.
namespace pelmora::test
{
class ScopedLockCounter
{
public:
    ScopedLockCounter();
    ~ScopedLockCounter();

    std::size_t count() const;

    // The mutex or read-write lock of the most recent acquisition counted on this thread.
    static const void* lastLock();

    static bool isAvailable();

private:
    std::size_t startCount;
};
} // namespace pelmora::test
