/*
 * Draws the mesh upside down about x at the object's pose, and stores the mesh in the archive by
 * its name.
 */
#include "debug/tools/PlayerStartPositionGizmo.h"

#include <memory>

#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(PlayerStartPositionGizmo)

void PlayerStartPositionGizmo::OnDrawGizmos() {
  if (!playerMesh) return;
  const engine::Transform* t = transform();
  engine::DebugDraw::Mesh(playerMesh, t->position(),
                          engine::Quaternion::Euler(t->eulerAngles() + engine::Vector3{180, 0, 0}), {1, 1, 1});
}

void PlayerStartPositionGizmo::Fields(engine::Archive& ar) {
  // Meshes go by name in documents.
  std::string name = playerMesh ? playerMesh->name : std::string();
  ar("playerMesh", name);
  // On reading, an empty name clears the mesh, which turns the drawing off; any other name makes a
  // new Mesh object from it.
  if (ar.reading()) playerMesh = name.empty() ? nullptr : std::make_shared<engine::Mesh>(name);
}
