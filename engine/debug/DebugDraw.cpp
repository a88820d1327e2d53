/*
 * Records debug lines and gizmo meshes in two bounded lists, each item stamped with the frame
 * number of its call. The this-frame queries filter those same lists by the stamp, so clearing the
 * record also empties what the current frame shows.
 */
#include "engine/debug/DebugDraw.h"

#include "engine/Component.h"
#include "engine/Find.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {
struct DrawState {
  std::vector<DebugLine> lines;
  std::vector<DebugMesh> meshes;
};

// Keeps the newest: past the bound the oldest quarter goes at once, so a long run stays cheap.
template <class T>
void Keep(std::vector<T>& list, T item) {
  // At 65536 items the first 16384 are erased, which leaves 49152, so 16384 more fit before the
  // next erase has to shift the list.
  if (list.size() >= DebugDraw::kMaxKept) list.erase(list.begin(), list.begin() + static_cast<long>(DebugDraw::kMaxKept / 4));
  list.push_back(std::move(item));
}

template <class T>
std::vector<T> ThisFrame(const std::vector<T>& list) {
  std::vector<T> out;
  const int frame = Time::frameCount();
  for (const T& item : list)
    if (item.frame == frame) out.push_back(item);
  return out;
}
DrawState& S() { return detail::Local<DrawState>(); }
}  // namespace

void DebugDraw::Line(Vector3 from, Vector3 to, Color color) {
  Keep(S().lines, DebugLine{from, to, color, Time::frameCount()});
}

std::vector<DebugLine> DebugDraw::LinesThisFrame() { return ThisFrame(S().lines); }

const std::vector<DebugLine>& DebugDraw::Recorded() { return S().lines; }
void DebugDraw::ClearRecorded() {
  S().lines.clear();
  S().meshes.clear();
}

void DebugDraw::Mesh(std::shared_ptr<const engine::Mesh> mesh, Vector3 position, Quaternion rotation, Vector3 scale,
                     Color color) {
  if (!mesh) return;
  Keep(S().meshes, DebugMesh{std::move(mesh), position, rotation, scale, color, Time::frameCount()});
}

std::vector<DebugMesh> DebugDraw::MeshesThisFrame() { return ThisFrame(S().meshes); }
const std::vector<DebugMesh>& DebugDraw::RecordedMeshes() { return S().meshes; }

void DebugDraw::DrawGizmos() {
  // GizmoSource does not derive from Component, so the cast crosses to the object's other base and
  // gives null for components without gizmos.
  for (Component* c : FindObjectsOfType<Component>())
    if (auto* source = dynamic_cast<GizmoSource*>(c)) source->OnDrawGizmos();
}

}  // namespace engine
