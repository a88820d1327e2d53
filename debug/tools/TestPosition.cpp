/*
 * Finds its partner objects once at start and logs four readings of the cylinder's position, so
 * that local and world coordinates can be compared.
 */
#include "debug/tools/TestPosition.h"

#include "debug/tools/TestSceneObjects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(TestPosition)

void TestPosition::Start() {
  const auto found = testscene::FindPartners("TestPosition", {"Cube1", "Sphere1", "Cylinder1"});
  if (found.empty()) return;
  // The results keep the order of the names, so the cylinder is index 2.
  const engine::Transform* cube = found[0]->transform();
  const engine::Transform* cylinder = found[2]->transform();
  using testscene::VectorText;
  engine::Debug::Log("ううう1：" + VectorText(cylinder->localPosition()));
  // With an unturned, unscaled cube at (1, 0, 0), a cylinder at (3, 0, 0) reads (2, 0, 0).
  engine::Debug::Log("ううう2：" + VectorText(cube->InverseTransformPoint(cylinder->position())));
  engine::Debug::Log("ううう3：" + VectorText(cylinder->position()));
  engine::Debug::Log("ううう4：" + VectorText(cube->TransformPoint(cylinder->localPosition())));
}
