// The mesh collider: a convex body from a mesh's positions and triangles, moved, turned and
// scaled with its object, met by rays, casts, overlaps and triggers like the other shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A cube of side 2 about the origin (triangles wound either way: the collider does not care).
MeshPtr Cube() {
  auto m = std::make_shared<Mesh>("Cube");
  for (int i = 0; i < 8; ++i) m->vertices.push_back({(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f});
  m->triangles = {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 5, 1, 0, 4, 5, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 7, 3, 1, 5, 7};
  return m;
}

// A cone's frustum along -y, radius `top` at y = 0 and `bottom` at y = -length, 16 sides.
MeshPtr Frustum(float top, float bottom, float length) {
  auto m = std::make_shared<Mesh>("Frustum");
  const int n = 16;
  for (int k = 0; k < n; ++k) {
    const float a = 2 * 3.14159265f * k / n;
    m->vertices.push_back({top * std::cos(a), 0, top * std::sin(a)});
    m->vertices.push_back({bottom * std::cos(a), -length, bottom * std::sin(a)});
  }
  m->vertices.push_back({0, 0, 0});
  m->vertices.push_back({0, -length, 0});
  const int topC = 2 * n, bottomC = 2 * n + 1;
  for (int k = 0; k < n; ++k) {
    const int t0 = 2 * k, b0 = 2 * k + 1, t1 = 2 * ((k + 1) % n), b1 = t1 + 1;
    m->triangles.insert(m->triangles.end(), {topC, t1, t0, t0, t1, b0, b0, t1, b1, b0, b1, bottomC});
  }
  return m;
}

class MeshColliderTest : public testing_support::EngineFixture {
 protected:
  MeshCollider* Body(MeshPtr mesh, Vector3 at, Vector3 scale = {1, 1, 1}, Vector3 euler = {}) {
    GameObject* go = GameObject::Create("Body");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    auto* c = go->AddComponent<MeshCollider>();
    c->sharedMesh = mesh;
    return c;
  }
};

TEST_F(MeshColliderTest, ASphereMeetsTheBodyWhereverItsVolumeIs) {
  // The frustum widens from 2 to 10 over 40 units: a capsule round its axis misses its far end.
  Body(Frustum(2, 10, 40), {0, 0, 0});
  struct Case {
    Vector3 at;
    float radius;
    bool meets;
  };
  const Case cases[] = {
      {{0, -20, 0}, 0.5f, true},     // on the axis
      {{8.5f, -35, 0}, 0.5f, true},  // near the far end's rim (radius 9 there)
      {{9.5f, -35, 0}, 0.25f, false},
      {{3.5f, -5, 0}, 0.4f, false},  // beside the narrow end (radius 3 there)
      {{3.5f, -5, 0}, 1.0f, true},
      {{0, 1.5f, 0}, 1.0f, false},   // above the wand end
      {{0, 1.5f, 0}, 1.6f, true},
      {{0, -41, 0}, 1.1f, true},     // below the far end's cap
  };
  for (const Case& c : cases)
    EXPECT_EQ(!Physics::OverlapSphere(c.at, c.radius).empty(), c.meets) << c.at.x << ", " << c.at.y << " r " << c.radius;
}

TEST_F(MeshColliderTest, TheBodyMovesTurnsAndScalesWithItsObjectAndAFlatOneTouchesNothing) {
  MeshCollider* body = Body(Cube(), {10, 0, 0}, {2, 1, 1}, {0, 45, 0});
  // Turned 45° about y and twice as long on its own x.
  EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 0.1f, Physics::AllLayers));
  const Vector3 alongX = Quaternion::Euler(0, 45, 0) * Vector3{1, 0, 0};
  EXPECT_TRUE(Physics::CheckSphere(Vector3{10, 0, 0} + alongX * 1.9f, 0.05f, Physics::AllLayers));
  EXPECT_FALSE(Physics::CheckSphere(Vector3{10, 0, 0} + alongX * 2.2f, 0.05f, Physics::AllLayers));
  const Bounds b = body->bounds();
  EXPECT_NEAR(b.center.x, 10, 1e-4);
  EXPECT_NEAR(b.extents.y, 1, 1e-4);
  EXPECT_EQ(body->ClosestPoint({10, 0.5f, 0}), Vector3(10, 0.5f, 0)) << "a point inside is its own nearest";

  // Scaled flat (as the laser starts), it has no volume and touches nothing.
  body->transform()->SetLocalScale({0, 1, 0});
  EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 0.5f, Physics::AllLayers));
  // Without a mesh either.
  body->sharedMesh = nullptr;
  body->transform()->SetLocalScale({1, 1, 1});
  EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 0.5f, Physics::AllLayers));
}

TEST_F(MeshColliderTest, RaysAndCastsEnterTheBodyFromOutsideOnly) {
  Body(Cube(), {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers));
  EXPECT_NEAR(hit.distance, 4, 1e-4);
  EXPECT_NEAR((hit.normal - Vector3{0, 0, -1}).magnitude(), 0, 1e-4);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f, Physics::AllLayers)) << "short of it";
  EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers)) << "passing over it";
  EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, 100, Physics::AllLayers)) << "from inside";
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::AllLayers));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3);
  EXPECT_NEAR(hit.point.z, 4, 1e-3);
  ASSERT_TRUE(Physics::SphereCast({1.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::AllLayers)) << "grazing its side";
  EXPECT_FALSE(Physics::SphereCast({1.6f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::AllLayers));
}

TEST_F(MeshColliderTest, CapsulesBoxesAndOtherBodiesOverlapItExactly) {
  MeshCollider* mine = Body(Cube(), {0, 0, 0});
  struct Case {
    const char* what;
    std::function<void(GameObject*)> make;
    bool meets;
  };
  auto capsule = [](Vector3 at, float radius) {
    return [at, radius](GameObject* go) {
      go->transform()->SetPosition(at);
      auto* c = go->AddComponent<CapsuleCollider>();
      c->radius = radius;
      c->height = 10;
      c->direction = 2;
    };
  };
  auto box = [](Vector3 at, Vector3 euler) {
    return [at, euler](GameObject* go) {
      go->transform()->SetPosition(at);
      go->transform()->SetLocalEulerAngles(euler);
      go->AddComponent<BoxCollider>()->size = Vector3{1, 1, 1};
    };
  };
  const Case cases[] = {
      {"a capsule through it", capsule({0, 0, 0}, 0.1f), true},
      {"a capsule beside it", capsule({1.6f, 0, 0}, 0.5f), false},
      {"a capsule grazing it", capsule({1.4f, 0, 0}, 0.5f), true},
      {"a capsule past its edge", capsule({1.4f, 1.4f, 0}, 0.5f), false},  // 0.57 from the edge
      {"a box on its face", box({1.4f, 0, 0}, {}), true},
      {"a box off its face", box({1.6f, 0, 0}, {}), false},
      {"a box turned onto its edge", box({1.6f, 1.6f, 0}, {0, 0, 45}), false},  // its corner 0.14 off the edge
      {"a box turned into its edge", box({1.3f, 1.3f, 0}, {0, 0, 45}), true},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create(c.what);
    c.make(go);
    Collider* other = go->GetComponent<Collider>();
    EXPECT_EQ(physics_detail::Overlap(other->WorldShape(), mine->WorldShape()), c.meets) << c.what;
    EXPECT_EQ(physics_detail::Overlap(mine->WorldShape(), other->WorldShape()), c.meets) << c.what << ", either way round";
    Object::DestroyImmediate(go);
  }
  // Two bodies: apart along a diagonal the cubes' corners miss; moved closer they meet.
  MeshCollider* other = Body(Cube(), {2.1f, 2.1f, 0});
  EXPECT_FALSE(physics_detail::Overlap(mine->WorldShape(), other->WorldShape()));
  other->transform()->SetPosition({1.9f, 1.9f, 0});
  EXPECT_TRUE(physics_detail::Overlap(mine->WorldShape(), other->WorldShape()));
}

}  // namespace
