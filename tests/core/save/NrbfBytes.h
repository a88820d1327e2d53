#pragma once
// Hand-laid MS-NRBF bytes for tests: each call appends one field, little-endian.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace nrbf_test {

class Bytes {
 public:
  Bytes& u8(int v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Bytes& i16(int v) {
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& i32(std::int64_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& f32(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    return i32(v);
  }
  // Length-prefixed string.
  Bytes& lps(const std::string& s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t x = n & 0x7F;
      n >>= 7;
      if (n) x |= 0x80;
      b.push_back(x);
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& raw(std::initializer_list<int> bytes) {
    for (int x : bytes) b.push_back(static_cast<std::uint8_t>(x));
    return *this;
  }
  Bytes& append(const std::vector<std::uint8_t>& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
  // Header record with the given root id (.NET: header id -1, version 1.0).
  Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& library(std::int32_t id, const std::string& name) { return u8(12).i32(id).lps(name); }
  Bytes& end() { return u8(11); }

  std::span<const std::uint8_t> span() const { return b; }
  std::vector<std::uint8_t> b;
};

}  // namespace nrbf_test
