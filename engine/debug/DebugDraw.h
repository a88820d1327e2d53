#pragma once
// Developer lines and gizmos. A line (or a gizmo's mesh) is visible for the frame it is drawn
// in (a renderer may draw this frame's over the scene); every one is also kept, with its
// frame, so that tests read what a tool drew. Gizmos have no editor here: DrawGizmos calls every active
// GizmoSource of the loaded scenes, in lookup order, when asked (a tool's command, a test).
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct DebugLine {
  Vector3 from{};
  Vector3 to{};
  Color color{};
  int frame{};  // Time::frameCount() when drawn
};

class Mesh;

// A mesh drawn as a gizmo, at a world pose and scale.
struct DebugMesh {
  std::shared_ptr<const Mesh> mesh;
  Vector3 position{};
  Quaternion rotation{};
  Vector3 scale{1, 1, 1};
  Color color{};
  int frame{};
};

// A component that draws gizmos implements this beside engine::Component.
class GizmoSource {
 public:
  virtual ~GizmoSource() = default;
  virtual void OnDrawGizmos() = 0;
};

class DebugDraw {
 public:
  // The most lines kept; older ones go first.
  static constexpr std::size_t kMaxKept = 1 << 16;

  static void Line(Vector3 from, Vector3 to, Color color = Color::white());
  // The lines drawn in the current frame.
  static std::vector<DebugLine> LinesThisFrame();
  // Every line kept, oldest first.
  static const std::vector<DebugLine>& Recorded();
  static void ClearRecorded();

  // A gizmo's mesh (nothing is kept for a missing mesh).
  static void Mesh(std::shared_ptr<const engine::Mesh> mesh, Vector3 position, Quaternion rotation,
                   Vector3 scale = {1, 1, 1}, Color color = Color::white());
  static std::vector<DebugMesh> MeshesThisFrame();
  // Every mesh kept, oldest first (ClearRecorded empties them too).
  static const std::vector<DebugMesh>& RecordedMeshes();

  static void DrawGizmos();
};

}  // namespace engine
