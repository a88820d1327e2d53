#pragma once
// The one seedable random generator of the game (one per world; Engine::Reset seeds it
// again with the default seed). Integer ranges exclude the upper bound, float ranges
// include it.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // min when max <= min
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
};

}  // namespace engine
