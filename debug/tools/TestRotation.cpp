/*
 * Places one object at a fixed distance from another at start, then keeps turning the other. If a
 * partner is missing, both references stay empty and Update does nothing.
 */
#include "debug/tools/TestRotation.h"

#include "debug/tools/TestSceneObjects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TestRotation)

void TestRotation::Start() {
  const auto found = testscene::FindPartners("TestRotation", {"Cube1", "Sphere1"});
  if (found.empty()) return;
  cube = found[0]->transform();
  sphere = found[1]->transform();
  const engine::Vector3 direction = (sphere->position() - cube->position()).normalized();
  engine::Debug::Log("PositionTest：" + testscene::VectorText(direction));
  // With the cube at (1, 0, 0) and the sphere at (4, 0, 0), the sphere moves to (11, 0, 0).
  sphere->SetPosition(cube->position() + direction * kDistance);
}

void TestRotation::Update() {
  if (cube) cube->Rotate(engine::Vector3::right(), 1.0f, engine::Space::Self);
}
