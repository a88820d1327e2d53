/*
 * Start looks up four scene objects by name, and Update projects one onto the line through two
 * others and moves the fourth there. A missing object is logged once and leaves the trial idle.
 */
#include "debug/tools/TestIntersectionWithThePerpendicular.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TestIntersectionWithThePerpendicular)

namespace {
engine::Ref<engine::Transform> Named(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  if (!go) engine::Debug::LogError(std::string("TestIntersectionWithThePerpendicular: no \"") + name + "\" in the scene");
  return engine::Ref<engine::Transform>(go ? go->transform() : nullptr);
}
}  // namespace

void TestIntersectionWithThePerpendicular::Start() {
  a = Named("CubeA");
  b = Named("CubeB");
  p = Named("CylinderP");
  h = Named("SphereH");
}

engine::Vector3 TestIntersectionWithThePerpendicular::Foot(engine::Vector3 a, engine::Vector3 b, engine::Vector3 p) {
  // With a (0,0,0), b (4,0,0) and p (3,5,0), n is (1,0,0) and the dot product 3, so the foot is
  // (3,0,0). It may lie beyond a or b.
  const engine::Vector3 n = (b - a).normalized();
  return a + n * engine::Vector3::Dot(p - a, n);
}

void TestIntersectionWithThePerpendicular::Update() {
  if (!a || !b || !p || !h) return;
  h->SetPosition(Foot(a->position(), b->position(), p->position()));
}
