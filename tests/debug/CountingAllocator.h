#pragma once
// Counts the heap allocations made through operator new, by any thread, in a program that
// links CountingAllocator.cpp (the whole-game test program and the stage benchmarks).
#include <cstdint>
#include <string>

namespace testing_support {

// Allocations since the program started.
std::uint64_t AllocationCount();

// While recording, the call stacks of the first allocations are kept (a fixed number), so
// that a test can say where the allocations it did not expect come from.
void StartRecordingAllocations();
void StopRecordingAllocations();
// The recorded call stacks, one block of symbolised frames per allocation.
std::string RecordedAllocations(int maxStacks = 20);

}  // namespace testing_support
