#pragma once
// The byte format of everything on the wire: little-endian fixed-size numbers, lengths as
// uint16, a tag byte before each typed value. Reads are bounded: a length over its limit, a
// length past the end of the message, an unknown tag or a non-finite float makes the whole
// read fail (never a truncated value), and the first failure's reason is kept.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/Value.h"

namespace net {

struct Limits {
  static constexpr size_t kMessageBytes = 16 * 1024;
  static constexpr size_t kStringBytes = 1024;
  static constexpr size_t kArrayItems = 64;
  static constexpr size_t kTableKeys = 32;
};

class Writer {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v);
  void Bool(bool v) { U8(v ? 1 : 0); }
  void Str(std::string_view s);
  void Blob(std::span<const uint8_t> b);
  void Length(size_t n, size_t limit);
  void Val(const Value& v);
  void Tab(const Table& t);

  // False once anything written was over its limit (the bytes are then not to be sent).
  bool ok() const { return ok_ && bytes_.size() <= Limits::kMessageBytes; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  bool ok_ = true;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes);

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32();
  bool Bool();
  std::string Str();
  Bytes Blob();
  // A count of items, refused above `limit` or when fewer than count * minItemBytes remain.
  size_t Length(size_t limit, size_t minItemBytes = 1);
  Value Val();
  Table Tab();

  void Fail(std::string reason);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }
  size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  bool Need(size_t n);
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace net
