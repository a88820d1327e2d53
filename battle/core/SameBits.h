#pragma once
// Equality bit for bit, for remembered results of pure maths: a signed zero or a NaN is never
// taken for another value, so a remembered result is only reused where it is the very same.
#include <cstring>
#include <type_traits>

template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
