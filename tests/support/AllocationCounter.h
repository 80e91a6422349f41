#pragma once

#include <cstddef>

// Counts heap allocations made by the current thread while a scope is open.
namespace pelmora::test
{
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t count() const;

private:
    std::size_t startCount;
};
} // namespace pelmora::test
