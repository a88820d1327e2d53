#include "engine/debug/DebugDraw.h"

#include "engine/Component.h"
#include "engine/Find.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {
struct DrawState {
  std::vector<DebugLine> lines;
};
DrawState& S() { return detail::Local<DrawState>(); }
}  // namespace

void DebugDraw::Line(Vector3 from, Vector3 to, Color color) {
  auto& lines = S().lines;
  if (lines.size() >= kMaxKept) lines.erase(lines.begin(), lines.begin() + static_cast<long>(kMaxKept / 4));
  lines.push_back(DebugLine{from, to, color, Time::frameCount()});
}

std::vector<DebugLine> DebugDraw::LinesThisFrame() {
  std::vector<DebugLine> out;
  const int frame = Time::frameCount();
  for (const DebugLine& l : S().lines)
    if (l.frame == frame) out.push_back(l);
  return out;
}

const std::vector<DebugLine>& DebugDraw::Recorded() { return S().lines; }
void DebugDraw::ClearRecorded() { S().lines.clear(); }

void DebugDraw::DrawGizmos() {
  for (Component* c : FindObjectsOfType<Component>())
    if (auto* source = dynamic_cast<GizmoSource*>(c)) source->OnDrawGizmos();
}

}  // namespace engine
