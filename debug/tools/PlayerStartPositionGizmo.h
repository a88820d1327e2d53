#pragma once
// A marker of the player's start pose: when gizmos are drawn (engine::DebugDraw::DrawGizmos)
// it draws `playerMesh` at the object's position, with the object's Euler angles plus 180
// degrees about x, at unit scale. Without a mesh it draws nothing.
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/debug/DebugDraw.h"
#include "engine/render/Renderer.h"

class PlayerStartPositionGizmo : public engine::Component, public engine::GizmoSource {
 public:
  // Designers' data.
  engine::MeshPtr playerMesh;

  void OnDrawGizmos() override;
  void Fields(engine::Archive& ar) override;
};
