// Replaces the global operator new and delete with ones that count, then forward to malloc.
#include "CountingAllocator.h"

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <vector>
#include <memory>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocations{0};

// The recorder writes into fixed storage: it must not allocate from inside operator new.
constexpr int kMaxStacks = 4096;
constexpr int kMaxFrames = 24;
struct Stack {
  void* frames[kMaxFrames];
  int depth;
};
Stack g_stacks[kMaxStacks];
std::atomic<int> g_stackCount{0};
std::atomic<bool> g_recording{false};
thread_local bool t_inRecorder = false;

// Never inlined: the stacks shown skip exactly this frame and operator new's (or the
// Allocate it reaches by a tail call), whatever the optimiser makes of the rest.
[[gnu::noinline]] void Record() {
  if (!g_recording.load(std::memory_order_relaxed) || t_inRecorder) return;
  const int slot = g_stackCount.fetch_add(1, std::memory_order_relaxed);
  if (slot >= kMaxStacks) return;
  t_inRecorder = true;
  g_stacks[slot].depth = backtrace(g_stacks[slot].frames, kMaxFrames);
  t_inRecorder = false;
}

void* Allocate(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Record();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Record();
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace testing_support {
std::uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void StartRecordingAllocations() {
  // backtrace loads its unwinder on first use; do that before recording starts.
  void* warm[1];
  backtrace(warm, 1);
  g_stackCount = 0;
  g_recording = true;
}

void StopRecordingAllocations() { g_recording = false; }

std::string RecordedAllocations(int maxStacks) {
  // The same call stack recorded many times (once a frame) is shown once, with its count,
  // the most frequent first.
  const int n = std::min(g_stackCount.load(), kMaxStacks);
  std::map<std::vector<void*>, int> counts;
  for (int i = 0; i < n; ++i) counts[std::vector<void*>(g_stacks[i].frames, g_stacks[i].frames + g_stacks[i].depth)]++;
  std::vector<std::pair<int, const std::vector<void*>*>> order;
  for (auto& [stack, count] : counts) order.emplace_back(count, &stack);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string out;
  for (int i = 0; i < static_cast<int>(order.size()) && i < maxStacks; ++i) {
    const auto& stack = *order[static_cast<size_t>(i)].second;
    out += std::to_string(order[static_cast<size_t>(i)].first) + " of the first " + std::to_string(n) + " allocations:\n";
    std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(stack.data(), static_cast<int>(stack.size())), &std::free);
    // The first two frames are the recorder and operator new.
    for (size_t f = 2; f < stack.size() && names; ++f) out += std::string("  ") + names.get()[f] + "\n";
  }
  return out;
}

}  // namespace testing_support

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
