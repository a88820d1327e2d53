/*
 * Renders typed values and peer-supplied text for logs and shortens UTF-8 strings, keeping no
 * state between calls; ToLogText picks a form by the alternative the value holds and passes
 * strings through EscapeForLog.
 */
#include "net/Value.h"

#include <cstdio>

namespace net {

// The variant's index selects the name, so this list must keep the order and length of Value's
// alternatives.
const char* TypeName(const Value& v) {
  static const char* const names[] = {"null", "int", "float", "bool", "string", "bytes", "int[]", "Vector3", "Quaternion", "Vector3[]"};
  return names[v.index()];
}

std::string EscapeForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // The backslash is escaped too, so a literal \x0a in the input comes out as \x5cx0a and can't
    // be mistaken for an escaped newline. Bytes from 0x80 up pass through, which keeps UTF-8 names
    // readable.
    if (c < 0x20 || c == 0x7f || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string TruncateUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // The text is longer than maxBytes here, so text[end] is in range. With "aé" (3 bytes) and a
  // limit of 2, byte 2 is a continuation byte, end drops to 1 and "a" is returned.
  size_t end = maxBytes;
  // Step back over continuation bytes so the cut falls before a sequence's lead byte.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

namespace {
std::string Num(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}
}  // namespace

std::string ToLogText(const Value& v) {
  struct Visitor {
    std::string operator()(const Null&) const { return "null"; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(float f) const { return Num(f); }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(const std::string& s) const { return "\"" + EscapeForLog(s) + "\""; }
    std::string operator()(const Bytes& b) const {
      std::string s = "bytes[";
      for (size_t i = 0; i < b.size(); ++i) s += (i ? "," : "") + std::to_string(b[i]);
      return s + "]";
    }
    std::string operator()(const IntArray& a) const {
      std::string s = "[";
      for (size_t i = 0; i < a.size(); ++i) s += (i ? "," : "") + std::to_string(a[i]);
      return s + "]";
    }
    std::string operator()(const Vec3& p) const { return "(" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + ")"; }
    std::string operator()(const Quat& q) const {
      return "(" + Num(q.x) + ", " + Num(q.y) + ", " + Num(q.z) + ", " + Num(q.w) + ")";
    }
    std::string operator()(const Vec3Array& a) const {
      std::string s = "[";
      for (size_t i = 0; i < a.size(); ++i) s += (i ? "," : "") + (*this)(a[i]);
      return s + "]";
    }
  };
  // The visitor needs an overload for each alternative of Value, or this call won't compile.
  return std::visit(Visitor{}, v);
}

}  // namespace net
