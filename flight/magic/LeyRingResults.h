#pragma once
// The race's ley-ring manager (built by the race subsystem) as the magic gauge reads it: one
// entry per ring reached, 0 passed and 1 missed, oldest first.
#include <vector>

class LeyRingResults {
 public:
  static constexpr int kPassed = 0;
  static constexpr int kMissed = 1;

  virtual ~LeyRingResults() = default;
  virtual const std::vector<int>& goThroughLeyRingList() const = 0;
};
