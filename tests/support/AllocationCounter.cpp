/*
 * Replaces the global allocation and deallocation functions so that each operator new form goes
 * through malloc and adds one to a single counter, which allocationCount reports. The throwing
 * forms wrap the nothrow path and raise std::bad_alloc when malloc returns null. The delete forms
 * pass the pointer to free.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// All forms are replaced together so that every pair matches.
namespace
{
std::size_t count = 0;

void* countedAllocation (std::size_t size) noexcept
{
    ++count;
    // A zero-byte request still asks malloc for one byte, so a successful new of size zero returns
    // a usable non-null pointer, as operator new must.
    return std::malloc (size == 0 ? 1 : size);
}

void* countedAllocationOrThrow (std::size_t size)
{
    if (void* p = countedAllocation (size))
        return p;
    throw std::bad_alloc();
}
} // namespace

std::size_t allocationCount() noexcept
{
    return count;
}

void* operator new (std::size_t size) { return countedAllocationOrThrow (size); }
void* operator new[] (std::size_t size) { return countedAllocationOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
