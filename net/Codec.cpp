/*
 * Turns typed values into wire bytes and back. Writer keeps appending after a bad value and only
 * clears ok_, so its caller checks ok() once before sending the bytes. Reader moves pos_ over
 * bytes it does not own; its first failure jumps to the end, after which reads yield zeros or
 * empty values, so a caller can likewise read a whole message and check once. The two sides must
 * change together, since Val's tags and Tab's key order are agreed only by matching code.
 */
#include "net/Codec.h"

#include <cmath>
#include <cstring>

namespace net {

void Writer::U16(uint16_t v) {
  U8(static_cast<uint8_t>(v));
  U8(static_cast<uint8_t>(v >> 8));
}

void Writer::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

// A NaN or infinity is still written in four bytes but clears ok_. The bits are copied with memcpy
// because reading a float through an integer pointer is undefined.
void Writer::F32(float v) {
  if (!std::isfinite(v)) ok_ = false;
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  U32(bits);
}

// The prefix is capped so that it cannot wrap: 70000 is written as 65535, where a plain cast would
// give 4464. Str and Blob cap their bytes at the same figure, so prefix and content agree even in
// a refused message.
void Writer::Length(size_t n, size_t limit) {
  if (n > limit) ok_ = false;
  U16(static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n));
}

void Writer::Str(std::string_view s) {
  Length(s.size(), Limits::kStringBytes);
  bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(s.size(), 0xFFFF)));
}

void Writer::Blob(std::span<const uint8_t> b) {
  Length(b.size(), Limits::kStringBytes);
  bytes_.insert(bytes_.end(), b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(b.size(), 0xFFFF)));
}

// The tag is the position of the alternative in the variant, so reordering Value's alternatives
// changes the wire format and breaks the cases of Reader::Val.
void Writer::Val(const Value& v) {
  U8(static_cast<uint8_t>(v.index()));
  struct Visitor {
    Writer& w;
    void operator()(const Null&) {}
    void operator()(int32_t i) { w.I32(i); }
    void operator()(float f) { w.F32(f); }
    void operator()(bool b) { w.Bool(b); }
    void operator()(const std::string& s) { w.Str(s); }
    void operator()(const Bytes& b) { w.Blob(b); }
    void operator()(const IntArray& a) {
      w.Length(a.size(), Limits::kArrayItems);
      for (auto i : a) w.I32(i);
    }
    void operator()(const Vec3& p) {
      w.F32(p.x);
      w.F32(p.y);
      w.F32(p.z);
    }
    void operator()(const Quat& q) {
      w.F32(q.x);
      w.F32(q.y);
      w.F32(q.z);
      w.F32(q.w);
    }
    void operator()(const Vec3Array& a) {
      w.Length(a.size(), Limits::kArrayItems);
      for (auto& p : a) (*this)(p);
    }
  };
  std::visit(Visitor{*this}, v);
}

// Keys leave in the table's own iteration order, which has to be ascending for Reader::Tab to
// accept them.
void Writer::Tab(const Table& t) {
  Length(t.size(), Limits::kTableKeys);
  for (auto& [k, v] : t) {
    Str(k);
    Val(v);
  }
}

// Only a view is kept, so the bytes must outlive the reader.
Reader::Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {
  if (bytes.size() > Limits::kMessageBytes) Fail("message over 16 KiB");
}

// Moving to the end leaves nothing to read and stops the item loops. It also makes AtEnd() true,
// so that counts as a complete read only together with ok(). The reason must not be empty, since
// ok() tests just that.
void Reader::Fail(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
  pos_ = bytes_.size();
}

bool Reader::Need(size_t n) {
  if (!ok()) return false;
  if (Remaining() < n) {
    Fail("message ends early");
    return false;
  }
  return true;
}

uint8_t Reader::U8() {
  if (!Need(1)) return 0;
  return bytes_[pos_++];
}

uint16_t Reader::U16() {
  if (!Need(2)) return 0;
  uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t Reader::U32() {
  if (!Need(4)) return 0;
  uint32_t v = 0;
  // The cast comes before the shift because a byte of 128 or more, promoted to int and shifted by
  // 24, would not fit a signed int.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return v;
}

float Reader::F32() {
  uint32_t bits = U32();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  if (!std::isfinite(f)) {
    Fail("float not finite");
    return 0;
  }
  return f;
}

bool Reader::Bool() {
  uint8_t b = U8();
  if (b > 1) Fail("bool not 0 or 1");
  return b == 1;
}

size_t Reader::Length(size_t limit, size_t minItemBytes) {
  size_t n = U16();
  if (!ok()) return 0;
  if (n > limit) {
    Fail("length " + std::to_string(n) + " over its limit " + std::to_string(limit));
    return 0;
  }
  // Checked before callers reserve memory, so a count cannot claim more than the message holds: 20
  // vectors of 12 bytes need 240 bytes left. Both factors are small enough for the product not to
  // overflow.
  if (n * minItemBytes > Remaining()) {
    Fail("length past the end of the message");
    return 0;
  }
  return n;
}

std::string Reader::Str() {
  size_t n = Length(Limits::kStringBytes);
  if (!ok()) return {};
  std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
  pos_ += n;
  return s;
}

Bytes Reader::Blob() {
  size_t n = Length(Limits::kStringBytes);
  if (!ok()) return {};
  Bytes b(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
  pos_ += n;
  return b;
}

Value Reader::Val() {
  uint8_t tag = U8();
  if (!ok()) return Null{};
  switch (tag) {
    case 0: return Null{};
    case 1: return I32();
    case 2: return F32();
    case 3: return Bool();
    case 4: return Str();
    case 5: return Blob();
    case 6: {
      size_t n = Length(Limits::kArrayItems, 4);
      IntArray a;
      a.reserve(n);
      for (size_t i = 0; i < n && ok(); ++i) a.push_back(I32());
      return a;
    }
    case 7: {
      Vec3 p{F32(), 0, 0};
      p.y = F32();
      p.z = F32();
      return p;
    }
    case 8: {
      Quat q;
      q.x = F32();
      q.y = F32();
      q.z = F32();
      q.w = F32();
      return q;
    }
    case 9: {
      size_t n = Length(Limits::kArrayItems, 12);
      Vec3Array a;
      a.reserve(n);
      for (size_t i = 0; i < n && ok(); ++i) {
        Vec3 p;
        p.x = F32();
        p.y = F32();
        p.z = F32();
        a.push_back(p);
      }
      return a;
    }
    default:
      Fail("unknown value tag " + std::to_string(tag));
      return Null{};
  }
}

Table Reader::Tab() {
  // The smallest entry takes 3 bytes: two for the length of an empty key and one for the tag of a
  // Null.
  size_t n = Length(Limits::kTableKeys, 3);
  Table t;
  for (size_t i = 0; i < n && ok(); ++i) {
    std::string key = Str();
    Value v = Val();
    // Stops before a key or value from a failed read can enter the table.
    if (!ok()) break;
    // Keys in ascending order, each once: one table has one encoding.
    if (!t.empty() && !(t.rbegin()->first < key)) {
      Fail("table keys repeated or out of order");
      break;
    }
    t.emplace_hint(t.end(), std::move(key), std::move(v));
  }
  return ok() ? t : Table{};
}

}  // namespace net
