// Fuzz target for the input timeline parser.
//
// A timeline the parser accepts is written out as text, and that text must parse again to
// the same events (times, kinds, hands, controls and values), and write out the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/vr/InputTimeline.h"

namespace {

bool SameVector(engine::Vector3 a, engine::Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool SameEvent(const engine::InputTimeline::Event& a, const engine::InputTimeline::Event& b) {
  using Kind = engine::InputTimeline::Kind;
  if (a.time != b.time || a.kind != b.kind) return false;
  switch (a.kind) {
    case Kind::Head: return SameVector(a.position, b.position) && SameVector(a.euler, b.euler);
    case Kind::Pose:
      return a.hand == b.hand && SameVector(a.position, b.position) && SameVector(a.euler, b.euler);
    case Kind::Press:
    case Kind::Release: return a.hand == b.hand && a.button == b.button;
    case Kind::Axis: return a.hand == b.hand && a.axis == b.axis && a.value == b.value;
    case Kind::Stick: return a.hand == b.hand && a.stick.x == b.stick.x && a.stick.y == b.stick.y;
    case Kind::Focus:
    case Kind::Mount: return a.flag == b.flag;
    case Kind::Recenter: return true;
    case Kind::Headset: return a.headset == b.headset;
    case Kind::KeyDown:
    case Kind::KeyUp: return a.key == b.key;
    case Kind::MouseDown:
    case Kind::MouseUp: return a.mouse == b.mouse;
    case Kind::MouseAxis: return a.stick.x == b.stick.x && a.stick.y == b.stick.y;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto timeline = engine::InputTimeline::Parse(text, "fuzz.txt", &error);
  if (!timeline) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  const std::string written = timeline->ToText();
  auto again = engine::InputTimeline::Parse(written, "written.txt", &error);
  if (!again) __builtin_trap();
  const auto& a = timeline->events();
  const auto& b = again->events();
  if (a.size() != b.size()) __builtin_trap();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameEvent(a[i], b[i])) __builtin_trap();
  }
  if (again->ToText() != written) __builtin_trap();
  return 0;
}
