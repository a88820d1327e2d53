#pragma once
// The typed values that travel between the game's clients and the room server: custom
// properties, call arguments and stream entries. Nothing here knows the engine.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace net {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quat&) const = default;
};

// Nothing: in a property set it removes the key, in the expected values of a conditional set
// it stands for "the key is absent".
struct Null {
  bool operator==(const Null&) const = default;
};

using Bytes = std::vector<uint8_t>;
using IntArray = std::vector<int32_t>;
using Vec3Array = std::vector<Vec3>;

// The wire tag of each alternative is its index, so the order is part of the format.
using Value = std::variant<Null, int32_t, float, bool, std::string, Bytes, IntArray, Vec3, Quat, Vec3Array>;

// A custom-property table: keys in sorted order so that every client walks it alike.
using Table = std::map<std::string, Value>;

// The value's type name for log lines ("int", "string", ...).
const char* TypeName(const Value& v);

// A short readable form for logs; strings escaped (see EscapeForLog).
std::string ToLogText(const Value& v);

// Control characters and bytes that are not printable come out as \xNN, so a peer's text
// cannot forge log lines.
std::string EscapeForLog(std::string_view text);

// `text` cut to at most `maxBytes` without splitting a UTF-8 sequence.
std::string TruncateUtf8(std::string_view text, size_t maxBytes);

}  // namespace net
