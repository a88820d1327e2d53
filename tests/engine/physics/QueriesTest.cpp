/*
 * Builds small scenes and fires rays, sphere casts and overlap checks at them, comparing the
 * results with distances worked out by hand from each shape's size. A test places objects through
 * the fixture, adds colliders, and queries the static Physics functions, or one collider directly,
 * at once, mostly without running a frame. Scene contents and the trigger setting are engine-wide
 * state, so a test that reuses the same spot calls Engine::Reset between setups. Targets usually
 * stand in a row along z, so the object a query returns shows which nearer ones it skipped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-4f;

// Checks each axis separately and without stopping, so one failure shows every component that is
// off. Inside a table loop the failure points here, and only the SCOPED_TRACE label tells which
// case it belongs to.
void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class PhysicsQueriesTest : public testing_support::EngineFixture {
 protected:
  // The object has no parent, so its local scale is also its world scale. It carries no collider
  // yet and stays invisible to queries until the test adds one.
  GameObject* Make(const char* name, Vector3 pos, Vector3 euler = {}, Vector3 scale = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    go->transform()->SetLocalScale(scale);
    return go;
  }
};

// One ray against one shape, placed, turned and scaled in several ways.
struct RayCase {
  const char* what;
  int shape;  // 0 sphere, 1 box, 2 capsule
  Vector3 pos, euler, scale;
  Vector3 size;  // box size; sphere/capsule: x = radius, y = height, z = direction
  Vector3 origin, direction;
  // When false, distance and normal are not compared and the table fills them with 0 and {}.
  bool hits;
  // World units along the normalized direction, measured from the origin to the surface.
  float distance;
  Vector3 normal;
};

TEST_F(PhysicsQueriesTest, RaysAgainstEachShape) {
  // About 0.7071, used both as half the diagonal of a unit square and as each component of a 45
  // degree normal. The turned box has its near corner at z = 5 - 0.7071; a ray 0.2 to the side
  // meets the slanted face 0.2 further on, at about 4.493.
  const float s45 = std::sqrt(0.5f);
  // Worked numbers: a sphere of radius 0.5 scaled by (1, 2, 1) has radius 1, so 5 - 1 = 4. The
  // capsule of height 2 and radius 0.5 has its cap centre 0.5 from the middle; a ray at 0.8 passes
  // 0.3 beside that centre and meets the cap sqrt(0.25 - 0.09) = 0.4 up, giving 9.6 and the normal
  // (0.3, 0.4) / 0.5. Scaling the axis by 3 makes the height 6, so the top is at 3 and the
  // distance 7. A height of 0.2 is less than the diameter, which leaves a sphere of radius 0.5.
  const RayCase cases[] = {
      {"sphere front", 0, {0, 0, 5}, {}, {1, 1, 1}, {0.5f, 0, 0}, {0, 0, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
      {"sphere scaled by largest axis", 0, {0, 0, 5}, {}, {1, 2, 1}, {0.5f, 0, 0}, {0, 0, 0}, {0, 0, 1}, true, 4.0f, {0, 0, -1}},
      {"sphere off to the side", 0, {0, 0, 5}, {}, {1, 1, 1}, {0.5f, 0, 0}, {0.6f, 0, 0}, {0, 0, 1}, false, 0, {}},
      {"sphere behind the origin", 0, {0, 0, -5}, {}, {1, 1, 1}, {0.5f, 0, 0}, {0, 0, 0}, {0, 0, 1}, false, 0, {}},
      {"ray starting inside a sphere", 0, {0, 0, 0}, {}, {1, 1, 1}, {0.5f, 0, 0}, {0, 0, 0}, {0, 0, 1}, false, 0, {}},
      {"box front face", 1, {0, 0, 5}, {}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
      {"box from above", 1, {0, 0, 5}, {}, {1, 1, 1}, {1, 1, 1}, {0.2f, 10, 5.3f}, {0, -1, 0}, true, 9.5f, {0, 1, 0}},
      {"box turned 45 about y", 1, {0, 0, 5}, {0, 45, 0}, {1, 1, 1}, {1, 1, 1}, {0.2f, 0, 0}, {0, 0, 1}, true,
       5.0f - s45 + 0.2f, {s45, 0, -s45}},
      {"box turned 90 about x shows its long side", 1, {0, 0, 5}, {90, 0, 0}, {1, 1, 1}, {1, 4, 1}, {0, 0, 0}, {0, 0, 1},
       true, 3.0f, {0, 0, -1}},
      {"box scaled", 1, {0, 0, 5}, {}, {1, 1, 3}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, true, 3.5f, {0, 0, -1}},
      {"box with its centre offset", 1, {0, 0, 5}, {}, {1, 1, 1}, {1, 1, 1}, {0, 2, 0}, {0, 0, 1}, false, 0, {}},
      {"flat box of no thickness", 1, {0, 0, 5}, {}, {1, 1, 1}, {1, 1, 0}, {0, 0, 0}, {0, 0, 1}, true, 5.0f, {0, 0, -1}},
      {"box missed by a grazing ray", 1, {0, 0, 5}, {}, {1, 1, 1}, {1, 1, 1}, {0.6f, 0, 0}, {0, 0, 1}, false, 0, {}},
      {"capsule side", 2, {0, 0, 5}, {}, {1, 1, 1}, {0.5f, 2, 1}, {0, 0.3f, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
      {"capsule top cap", 2, {0, 0, 5}, {}, {1, 1, 1}, {0.5f, 2, 1}, {0, 10, 5}, {0, -1, 0}, true, 9.0f, {0, 1, 0}},
      {"capsule along x, hit on its cap", 2, {0, 0, 5}, {}, {1, 1, 1}, {0.5f, 2, 0}, {0.8f, 10, 5}, {0, -1, 0}, true,
       10.0f - 0.4f, {0.6f, 0.8f, 0}},
      {"capsule along y turned onto x", 2, {0, 0, 5}, {0, 0, 90}, {1, 1, 1}, {0.5f, 2, 1}, {0.8f, 10, 5}, {0, -1, 0},
       true, 10.0f - 0.4f, {0.6f, 0.8f, 0}},
      {"capsule scaled along its axis", 2, {0, 0, 0}, {}, {1, 3, 1}, {0.5f, 2, 1}, {0, 10, 0}, {0, -1, 0}, true, 7.0f,
       {0, 1, 0}},
      {"capsule radius scaled by the wider axis", 2, {0, 0, 5}, {}, {2, 1, 1}, {0.5f, 2, 1}, {0, 0, 0}, {0, 0, 1}, true,
       4.0f, {0, 0, -1}},
      {"capsule shorter than its diameter is a sphere", 2, {0, 0, 0}, {}, {1, 1, 1}, {0.5f, 0.2f, 1}, {0, 10, 0},
       {0, -1, 0}, true, 9.5f, {0, 1, 0}},
      {"ray starting inside a capsule", 2, {0, 0, 0}, {}, {1, 1, 1}, {0.5f, 2, 1}, {0, 0.8f, 0}, {0, 1, 0}, false, 0, {}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Most cases place their target at the same spot, so one left over from the previous case
    // would be hit instead of the new one.
    Engine::Reset();
    GameObject* go = Make("Target", c.pos, c.euler, c.scale);
    if (c.shape == 0) {
      go->AddComponent<SphereCollider>()->radius = c.size.x;
    } else if (c.shape == 1) {
      go->AddComponent<BoxCollider>()->size = c.size;
      // RayCase has no field for the centre, so the label serves as the key for this case and must
      // match the table text exactly.
      if (std::string(c.what) == "box with its centre offset") go->GetComponent<BoxCollider>()->center = {0, 3, 0};
    } else {
      auto* cap = go->AddComponent<CapsuleCollider>();
      cap->radius = c.size.x;
      cap->height = c.size.y;
      // The axis index travels in a float field: 0 is x and 1 is y.
      cap->direction = static_cast<int>(c.size.z);
    }
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, hit);
    // Stops the whole test on a mismatch, since the comparisons below make sense only when the
    // outcome is the expected one.
    ASSERT_EQ(got, c.hits);
    if (!got) continue;
    EXPECT_NEAR(hit.distance, c.distance, kTol);
    // Ties point and distance together: walking the reported distance along the unit direction
    // must land on the reported point.
    ExpectNear(hit.point, c.origin + c.direction.normalized() * c.distance);
    ExpectNear(hit.normal, c.normal);
    EXPECT_EQ(hit.gameObject(), go);
    EXPECT_EQ(hit.transform(), go->transform());
  }
}

TEST_F(PhysicsQueriesTest, ColliderUnderScaledAndTurnedParent) {
  // A quarter turn about y sends the parent's right axis to -z, and the scale doubles the child's
  // offset of 1, so the child lands at z = 10 - 2 = 8.
  GameObject* parent = Make("Parent", {0, 0, 10}, {0, 90, 0}, {2, 2, 2});
  GameObject* child = GameObject::Create("Child", parent->transform());
  child->transform()->SetLocalPosition({1, 0, 0});  // world: 2 along the parent's right = -z
  auto* box = child->AddComponent<BoxCollider>();
  box->size = {1, 1, 1};
  ExpectNear(box->bounds().center, {0, 0, 8});
  // Extents are half sizes: a size of 1 doubled by the parent's scale gives 2, half of which is 1.
  // The quarter turn keeps the box aligned with the world axes, so its bounds do not grow.
  ExpectNear(box->bounds().extents, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The near face is at 8 - 1 = 7, which holds only if the ray test uses the parent's scale and
  // turn as the bounds do.
  EXPECT_NEAR(hit.distance, 7.0f, kTol);
}

TEST_F(PhysicsQueriesTest, ZeroDirectionNegativeOrShortLengthHitNothing) {
  // The default radius of 0.5 puts the near surface at 4.5, between the lengths 4.4 and 4.6 tried
  // below.
  Make("Ball", {0, 0, 5})->AddComponent<SphereCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
  // Comparisons with NaN are false, so a check written only as "distance > length" would let this
  // ray hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, std::nanf("")));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));
  // Direction need not be unit length.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit, 4.6f));
  // The distance stays in world units; counted in multiples of the direction it would be 4.5 / 7,
  // about 0.64.
  EXPECT_NEAR(hit.distance, 4.5f, kTol);
}

TEST_F(PhysicsQueriesTest, NearestHitWinsAndTiesGoToTheFirstCreated) {
  // Created first but placed last in line, so creation order alone would give the wrong winner.
  // The two boxes at z = 5 tie at 4.5 and only there does creation order decide.
  GameObject* far = Make("Far", {0, 0, 9});
  far->AddComponent<SphereCollider>();
  GameObject* a = Make("A", {0, 0, 5});
  a->AddComponent<BoxCollider>();
  GameObject* b = Make("B", {0, 0, 5});
  b->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.gameObject(), a);

  // The full list follows the same rule as the single hit: nearest first, and equal distances in
  // creation order.
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject(), a);
  EXPECT_EQ(all[1].gameObject(), b);
  EXPECT_EQ(all[2].gameObject(), far);
  EXPECT_NEAR(all[2].distance, 8.5f, kTol);
  // The length limit applies to the list too: both boxes at 4.5 stay and the sphere at 8.5 drops
  // out.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 6.0f).size(), 2u);
}

TEST_F(PhysicsQueriesTest, LayerMasksAndIgnoreRaycast) {
  // This box stands in front of the other one, so getting the farther box back proves that the
  // mask left layer 2 out.
  GameObject* ignored = Make("Ignored", {0, 0, 3});
  ignored->SetLayer(2);
  ignored->AddComponent<BoxCollider>();
  GameObject* ui = Make("Button", {0, 0, 5});
  ui->SetLayer(5);
  ui->SetTag("MyRoom/Shop");
  ui->AddComponent<BoxCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));  // default mask skips layer 2
  EXPECT_EQ(hit.gameObject(), ui);
  EXPECT_EQ(hit.layer(), 5);
  EXPECT_EQ(hit.tag(), "MyRoom/Shop");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 37));  // layers 0, 2 and 5
  EXPECT_EQ(hit.gameObject(), ignored);
  // 32 is 1 << 5, the button's layer alone; the nearer box must not block the ray.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 32));
  EXPECT_EQ(hit.gameObject(), ui);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1 << 14));
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers));
  EXPECT_EQ(hit.gameObject(), ignored);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers).size(), 2u);

  // Layer 31 sits in the sign bit of the mask.
  ui->SetLayer(31);
  // The shift is done on an unsigned value and then cast, since the bit is the sign bit of an int.
  // The masked result is negative, so a layer test has to compare with zero for inequality, not
  // with "greater than".
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, static_cast<int>(1u << 31)));
  EXPECT_EQ(hit.gameObject(), ui);
}

TEST_F(PhysicsQueriesTest, TriggersFollowTheQuerySetting) {
  // The trigger is nearer than the wall, so the object hit tells whether triggers counted. A call
  // without a trigger argument follows the global setting, while Ignore and Collide override it in
  // either direction.
  GameObject* trig = Make("Trigger", {0, 0, 3});
  trig->AddComponent<SphereCollider>()->isTrigger = true;
  GameObject* wall = Make("Wall", {0, 0, 6});
  wall->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), trig);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject(), wall);
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), wall);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.gameObject(), trig);
  // The setting is global and was left at false above; the reset restores true, so later tests do
  // not inherit it. The object pointers from before are not used again.
  Engine::Reset();
  EXPECT_TRUE(Physics::queriesHitTriggers());
}

TEST_F(PhysicsQueriesTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
  // Three balls in a row: each one taken out of play makes the same ray report the next behind it.
  GameObject* a = Make("A", {0, 0, 3});
  auto* ca = a->AddComponent<SphereCollider>();
  GameObject* b = Make("B", {0, 0, 6});
  b->AddComponent<SphereCollider>();
  GameObject* c = Make("C", {0, 0, 9});
  c->AddComponent<SphereCollider>();
  RaycastHit hit;

  ca->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), b);
  ca->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), a);

  a->SetActive(false);
  Object::Destroy(b);  // gone for queries at once, although removed at the end of the frame
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), c);
  // Once the frame has ended the destroyed ball is really removed, and the query must give the
  // same answer as just before.
  RunFrames(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), c);

  // A hit outlives its collider safely.
  Object::DestroyImmediate(c);
  // The hit does not keep the collider alive. Once the collider is gone, the reference tests false
  // and the accessors answer with null or an empty tag instead of reading dead memory.
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.gameObject(), nullptr);
  EXPECT_EQ(hit.tag(), "");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsQueriesTest, HitNamesTheBodyOfAChildCollider) {
  GameObject* body = Make("Body", {0, 0, 5});
  auto* rb = body->AddComponent<Rigidbody>();
  // The part has no body of its own, so the one on its parent is reported, while gameObject()
  // still names the object that holds the collider.
  GameObject* part = GameObject::Create("Part", body->transform());
  part->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), part);
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_EQ(part->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
}

TEST_F(PhysicsQueriesTest, SphereCastAgainstEachShape) {
  GameObject* box = Make("Box", {0, 0, 5});
  box->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
  // The distance is how far the sphere's centre travels: 5 minus the half box 0.5 minus the radius
  // 0.5. The contact point lies on the box, not at the centre.
  EXPECT_NEAR(hit.distance, 4.0f, kTol);
  ExpectNear(hit.point, {0, 0, 4.5f});
  ExpectNear(hit.normal, {0, 0, -1});

  // Past the face, the sphere meets the box's vertical edge.
  ASSERT_TRUE(Physics::SphereCast({0.9f, 0, 0}, 0.5f, {0, 0, 1}, hit));
  // The edge is at x = 0.5, 0.4 beside the centre's path. Contact comes when the centre is
  // sqrt(0.25 - 0.16) = 0.3 before the face, at z = 4.2, and the normal points from edge to
  // centre: (0.4, 0, -0.3) / 0.5.
  EXPECT_NEAR(hit.distance, 4.2f, kTol);
  ExpectNear(hit.point, {0.5f, 0, 4.5f});
  ExpectNear(hit.normal, {0.8f, 0, -0.6f});
  // At 1.01 the edge is 0.51 away from the path, just more than the radius.
  EXPECT_FALSE(Physics::SphereCast({1.01f, 0, 0}, 0.5f, {0, 0, 1}, hit));
  // A sphere that starts overlapping the box does not hit it.
  EXPECT_FALSE(Physics::SphereCast({0, 0, 4.2f}, 0.5f, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 3.9f));

  Engine::Reset();
  Make("Ball", {0, 0, 5})->AddComponent<SphereCollider>()->radius = 1.0f;
  ASSERT_TRUE(Physics::SphereCast(Ray({0, 0, 0}, {0, 0, 1}), 0.5f, hit));
  // The two radii add up: 5 - 1 - 0.5 = 3.5, with the contact on the ball's surface at z = 4.
  EXPECT_NEAR(hit.distance, 3.5f, kTol);
  ExpectNear(hit.point, {0, 0, 4});

  Engine::Reset();
  Make("Pole", {0, 0, 5})->AddComponent<CapsuleCollider>();
  ASSERT_TRUE(Physics::SphereCast({0, 10, 5}, 0.25f, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 10.0f - 1.0f - 0.25f, kTol);
  ExpectNear(hit.normal, {0, 1, 0});
}

TEST_F(PhysicsQueriesTest, OverlapSphereAndCheckSphere) {
  GameObject* a = Make("A", {0, 0, 0});
  a->AddComponent<BoxCollider>();
  GameObject* b = Make("B", {2, 0, 0});
  b->AddComponent<SphereCollider>();
  GameObject* c = Make("C", {0, 0, 3}, {90, 0, 0});  // a capsule lying along z
  c->AddComponent<CapsuleCollider>();
  GameObject* ignored = Make("Ignored", {1, 0, 0});
  ignored->SetLayer(2);
  ignored->AddComponent<SphereCollider>();

  // The query sphere covers x from 0.4 to 1.6, reaching the box that ends at 0.5 and the ball that
  // begins at 1.5. Results come in creation order, not by distance: the ignored ball surrounds the
  // query centre yet is last.
  auto hits = Physics::OverlapSphere({1, 0, 0}, 0.6f);
  ASSERT_EQ(hits.size(), 3u);  // OverlapSphere looks at all layers by default
  EXPECT_EQ(hits[0]->gameObject(), a);
  EXPECT_EQ(hits[1]->gameObject(), b);
  EXPECT_EQ(hits[2]->gameObject(), ignored);
  EXPECT_EQ(Physics::OverlapSphere({1, 0, 0}, 0.6f, Physics::DefaultRaycastLayers).size(), 2u);
  auto capsuleEnd = Physics::OverlapSphere({0, 0, 1.95f}, 0.1f);  // the capsule's lower cap reaches z 2
  ASSERT_EQ(capsuleEnd.size(), 1u);
  EXPECT_EQ(capsuleEnd[0]->gameObject(), c);
  // The capsule lies along z with radius 0.5, so a point 0.9 above its axis is 0.4 from its
  // surface: a radius of 0.45 reaches it and 0.35 does not.
  EXPECT_TRUE(Physics::CheckSphere({0, 0.9f, 3}, 0.45f));
  EXPECT_FALSE(Physics::CheckSphere({0, 0.9f, 3}, 0.35f));
  EXPECT_FALSE(Physics::CheckSphere({0, 5, 0}, 1.0f));
  // Unlike OverlapSphere, CheckSphere leaves out layer 2 unless a mask asks for it.
  EXPECT_FALSE(Physics::CheckSphere({1, 0, 0}, 0.01f));  // only the ignored layer is there
  EXPECT_TRUE(Physics::CheckSphere({1, 0, 0}, 0.01f, Physics::AllLayers));
}

TEST_F(PhysicsQueriesTest, ColliderRaycastAndClosestPoint) {
  GameObject* go = Make("Box", {0, 0, 5});
  auto* box = go->AddComponent<BoxCollider>();
  RaycastHit hit;
  // Tests this one collider rather than the scene. Its near face is at 4.5, so a length of 10
  // reaches it and 4 does not.
  EXPECT_TRUE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 10.0f));
  EXPECT_EQ(hit.collider.get(), box);
  EXPECT_FALSE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 4.0f));
  // A point outside is brought to the nearest point of the surface; a point already inside comes
  // back unchanged.
  ExpectNear(box->ClosestPoint({3, 0, 5}), {0.5f, 0, 5});
  ExpectNear(box->ClosestPoint({0.1f, 0.1f, 5}), {0.1f, 0.1f, 5});
}

}  // namespace
