/*
 * Start takes the direction from the cube to the sphere once, and Update moves the cube along it
 * by a share of the remaining distance.
 */
#include "debug/tools/TestSuckToTargetPosition.h"

#include "debug/tools/TestSceneObjects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

ENGINE_REGISTER_COMPONENT(TestSuckToTargetPosition)

void TestSuckToTargetPosition::Start() {
  const auto found = testscene::FindPartners("TestSuckToTargetPosition", {"Cube1", "Sphere1"});
  if (found.empty()) return;
  cube = found[0]->transform();
  sphere = found[1]->transform();
  direction = (sphere->position() - cube->position()).normalized();
  engine::Debug::Log("PositionTest：" + testscene::VectorText(direction));
}

void TestSuckToTargetPosition::Update() {
  if (!cube || !sphere) return;
  const float distance = engine::Vector3::Distance(cube->position(), sphere->position());
  // At 10 units and a 0.02 s frame the step is 0.2, leaving 9.8 and a next step of 0.196. The
  // direction is not taken again if the sphere moves.
  cube->SetPosition(cube->position() + direction * (distance * engine::Time::deltaTime()));
}
