#include "engine/Random.h"

#include <random>

#include "engine/World.h"

namespace engine {
namespace {
// Each world has its own generator; a reset starts it again from this seed.
constexpr std::uint64_t kDefaultSeed = 20261227u;
struct Generator {
  std::mt19937_64 gen{kDefaultSeed};
};
std::mt19937_64& Gen() { return detail::Local<Generator>().gen; }
}  // namespace

void Random::InitState(std::uint64_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
  // 24 random bits over [0, 2^24 - 1] mapped onto [0, 1], both ends reachable.
  std::uint64_t bits = Gen()() >> 40;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

}  // namespace engine
