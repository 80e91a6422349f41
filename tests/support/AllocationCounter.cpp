#include "AllocationCounter.h"
#include "CallerAttribution.h"
#include "SanitizerBuild.h"

#include <cerrno>
#include <cstdlib>
#include <malloc.h>

namespace
{
// Plain thread-locals of the program itself: reading them never allocates.
thread_local int countingDepth = 0;
thread_local std::size_t allocations = 0;

constexpr int rememberedCallers = 8;
thread_local const void* callers[rememberedCallers] {};

// Called from the allocation functions below, one frame above their caller.
inline void noteAllocation (const void* caller = nullptr) noexcept
{
    if (countingDepth > 0 && pelmora::test::detail::eventCounts())
    {
        if (caller != nullptr)
            callers[allocations % rememberedCallers] = caller;
        ++allocations;
    }
}

#define PELMORA_CALLER __builtin_return_address (0)
} // namespace

#if PELMORA_SANITIZER_OWNS_MALLOC

 #include <sanitizer/allocator_interface.h>

namespace
{
void mallocHook (const volatile void*, std::size_t) { noteAllocation(); }
void freeHook (const volatile void*) {}

[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (mallocHook, freeHook);
} // namespace

#else

// glibc's allocator under its internal names; everything below forwards to it.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);
    void* __libc_memalign (std::size_t, std::size_t);
    void* __libc_valloc (std::size_t);
    void* __libc_pvalloc (std::size_t);
}

 #define PELMORA_EXPORTED __attribute__ ((visibility ("default")))

extern "C"
{
    PELMORA_EXPORTED void* malloc (std::size_t size) noexcept
    {
        noteAllocation (PELMORA_CALLER);
        return __libc_malloc (size);
    }

    PELMORA_EXPORTED void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation (PELMORA_CALLER);
        return __libc_calloc (count, size);
    }

    PELMORA_EXPORTED void* realloc (void* pointer, std::size_t size) noexcept
    {
        noteAllocation (PELMORA_CALLER);
        return __libc_realloc (pointer, size);
    }

    PELMORA_EXPORTED void free (void* pointer) noexcept
    {
        __libc_free (pointer);
    }

    PELMORA_EXPORTED void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation (PELMORA_CALLER);
        return __libc_memalign (alignment, size);
    }

    PELMORA_EXPORTED void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation (PELMORA_CALLER);
        return __libc_memalign (alignment, size);
    }

    PELMORA_EXPORTED int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation (PELMORA_CALLER);
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }

    PELMORA_EXPORTED void* valloc (std::size_t size) noexcept
    {
        noteAllocation (PELMORA_CALLER);
        return __libc_valloc (size);
    }

    PELMORA_EXPORTED void* pvalloc (std::size_t size) noexcept
    {
        noteAllocation (PELMORA_CALLER);
        return __libc_pvalloc (size);
    }
}

#endif

namespace pelmora::test
{
ScopedAllocationCounter::ScopedAllocationCounter() : startCount (allocations)
{
    ++countingDepth;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    --countingDepth;
}

std::size_t ScopedAllocationCounter::count() const
{
    return allocations - startCount;
}

int ScopedAllocationCounter::recentCallers (const void** out, int capacity)
{
    int found = 0;
    for (std::size_t i = allocations; i > 0 && found < capacity && found < rememberedCallers; --i)
        if (const void* caller = callers[(i - 1) % rememberedCallers])
            out[found++] = caller;
    return found;
}
} // namespace pelmora::test
