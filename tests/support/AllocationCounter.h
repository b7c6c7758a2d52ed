#pragma once

#include <cstddef>

// Number of allocations made through any form of operator new since the
// program started; linking AllocationCounter.cpp into a test program
// replaces the global allocation functions to count them.
std::size_t allocationCount() noexcept;
