#pragma once
// Counts the heap allocations made through operator new, by any thread, in a program that
// links CountingAllocator.cpp (the whole-game test program and the stage benchmarks).
#include <cstdint>

namespace testing_support {

// Allocations since the program started.
std::uint64_t AllocationCount();

}  // namespace testing_support
