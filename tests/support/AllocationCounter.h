#pragma once

#include <cstddef>

// Counts heap allocations made by the current thread while a scope is open.
//
// The count is taken at the bottom of the heap (malloc, calloc, realloc and the
// aligned allocators), so it sees operator new, juce::HeapBlock's malloc and every
// call made from a plug-in module that the program loads with dlopen: the program
// exports its malloc, and the dynamic linker binds the module's calls to it. Under
// AddressSanitizer or ThreadSanitizer the sanitizer's own allocation hook counts.
namespace pelmora::test
{
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t count() const;

    // Where the most recent counted allocations of this thread were made from (the
    // return addresses of the malloc calls), newest first; at most `capacity`.
    // Empty under a sanitizer, whose hook runs inside its own allocator.
    static int recentCallers (const void** callers, int capacity);

private:
    std::size_t startCount;
};
} // namespace pelmora::test
