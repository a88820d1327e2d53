/*
 * Steps rigid bodies with known forces, drag and move requests and compares velocity and position
 * with values computed by hand. Changes asked of a body wait for the next step, which a test
 * triggers either directly through Physics::Simulate with a chosen length or through RunFrames,
 * which goes through the engine's fixed-step loop. Gravity and time scale are engine-wide, so
 * tests change them knowingly and Engine::Reset brings gravity back to its default. Further tests
 * cover refused input and fields read from JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-5f;

void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Runs the component's own Fields function over a reading archive, so values take the stored-data
// path, with its range checks and log lines, instead of being assigned directly.
void ReadFields(Component* c, const char* text) {
  Json doc = Json::parse(text);
  Archive ar(doc, Archive::Mode::Read, nullptr, c->TypeName());
  c->Fields(ar);
}

class RigidbodyTest : public testing_support::EngineFixture {
 protected:
  // Gravity is off unless asked for, so that a test sees only the motion it causes itself. The
  // body gets no collider.
  Rigidbody* Body(Vector3 at = {}, bool gravity = false) {
    GameObject* go = GameObject::Create("Body");
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = gravity;
    return rb;
  }
};

TEST_F(RigidbodyTest, GravityIsSemiImplicitEuler) {
  Rigidbody* rb = Body({0, 10, 0}, true);
  const float dt = 0.02f;
  Physics::Simulate(dt);
  // Velocity is updated first and the new value moves the body. The first step gives -0.1962 and a
  // drop of 0.003924; using the old velocity would leave the body at 10.
  ExpectNear(rb->velocity, {0, -9.81f * dt, 0});
  ExpectNear(rb->position(), {0, 10 - 9.81f * dt * dt, 0});
  Physics::Simulate(dt);
  ExpectNear(rb->velocity, {0, -9.81f * 2 * dt, 0});
  // The second step drops twice as far as the first, 1 + 2 = 3 units of g * dt * dt in all.
  ExpectNear(rb->position(), {0, 10 - 9.81f * 3 * dt * dt, 0});

  Physics::SetGravity({0, 0, 1});
  // Clears the fall gathered so far, so the result shows the new gravity alone.
  rb->velocity = {};
  Physics::Simulate(1.0f);
  ExpectNear(rb->velocity, {0, 0, 1});
  Engine::Reset();
  ExpectNear(Physics::gravity(), {0, -9.81f, 0});
}

TEST_F(RigidbodyTest, ForceModes) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step of 0.02 s with mass 2 and a push of 10
  };
  // Force is divided by mass and multiplied by time (0.1), Acceleration skips the mass (0.2),
  // Impulse skips the time (5), and VelocityChange skips both (10).
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.mode));
    Engine::Reset();
    Rigidbody* rb = Body();
    rb->mass = 2;
    rb->AddForce({10, 0, 0}, c.mode);
    EXPECT_EQ(rb->velocity, Vector3{}) << "applied at the next step, not at once";
    Physics::Simulate(0.02f);
    EXPECT_NEAR(rb->velocity.x, c.expectedSpeed, kTol);
    EXPECT_NEAR(rb->speed(), c.expectedSpeed, kTol);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(rb->velocity.x, c.expectedSpeed, kTol) << "cleared after the step";
    // Both steps move at the full new speed, because the push is added before the first move;
    // hence 0.04 s of travel.
    EXPECT_NEAR(rb->position().x, c.expectedSpeed * 0.04f, kTol);
  }
  // Forces add up; the default mode is Force.
  Rigidbody* rb = Body();
  rb->AddForce({1, 0, 0});
  rb->AddForce({0, 2, 0});
  rb->AddForce({1, 0, 0});
  // The pushes sum to (2, 2, 0); with the default mass of 1 and half a second this gives (1, 1,
  // 0).
  Physics::Simulate(0.5f);
  ExpectNear(rb->velocity, {1, 1, 0});
}

TEST_F(RigidbodyTest, SteeringForceSettlesOnTheTargetVelocity) {
  // The flight model's servo: force = gain * (target - velocity), once per frame.
  Rigidbody* rb = Body();
  const Vector3 target{0, 0, 20};
  // Each frame of 1/72 s leaves 1 - 3/72, about 0.958, of the gap to the target. After 360 frames
  // the 20 has shrunk to a few millionths in exact arithmetic, well within the tolerance. This
  // relies on default drag being zero, which would otherwise hold the speed below the target.
  for (int i = 0; i < 72 * 5; ++i) {
    rb->AddForce((target - rb->velocity) * 3.0f);
    RunFrames(1);
  }
  ExpectNear(rb->velocity, target, 1e-3f);
}

TEST_F(RigidbodyTest, Drag) {
  Rigidbody* rb = Body();
  rb->drag = 1;
  rb->angularDrag = 2;
  rb->velocity = {10, 0, 0};
  rb->angularVelocity = {0, 1, 0};
  Physics::Simulate(0.02f);
  // Drag divides by 1 + drag * dt instead of multiplying by 1 - drag * dt, which would give 9.8
  // rather than 9.8039. The division cannot reverse the motion, however large the drag. The
  // position moves with the damped velocity.
  EXPECT_NEAR(rb->velocity.x, 10.0f / 1.02f, kTol);
  EXPECT_NEAR(rb->angularVelocity.y, 1.0f / 1.04f, kTol);
  EXPECT_NEAR(rb->position().x, 10.0f / 1.02f * 0.02f, kTol);
}

TEST_F(RigidbodyTest, TorqueAndAngularVelocityTurnTheBody) {
  Rigidbody* rb = Body();
  // Without damping the turn comes out at exactly a quarter.
  rb->angularDrag = 0;
  rb->AddTorque({0, Mathf::PI / 2, 0}, ForceMode::VelocityChange);
  Physics::Simulate(1.0f);  // a quarter turn about y
  ExpectNear(rb->angularVelocity, {0, Mathf::PI / 2, 0});
  ExpectNear(rb->transform()->forward(), {1, 0, 0}, 1e-4f);

  rb->angularVelocity = {};
  rb->mass = 4;
  rb->AddTorque({0, 0, 8});  // inertia taken as the mass: 2 rad/s² for 0.5 s
  Physics::Simulate(0.5f);
  ExpectNear(rb->angularVelocity, {0, 0, 1});
}

TEST_F(RigidbodyTest, KinematicBodiesGoOnlyWhereTheyAreMoved) {
  Rigidbody* rb = Body({1, 1, 1}, true);
  rb->isKinematic = true;
  rb->velocity = {5, 0, 0};
  rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  Physics::Simulate(0.02f);
  // Gravity, a set velocity and a push are all present, and none of them may move a kinematic
  // body.
  ExpectNear(rb->position(), {1, 1, 1});

  rb->MovePosition({3, 0, 0});
  rb->MoveRotation(Quaternion::Euler(0, 90, 0));
  ExpectNear(rb->position(), {1, 1, 1});  // at the next step
  Physics::Simulate(0.02f);
  ExpectNear(rb->position(), {3, 0, 0});
  EXPECT_NEAR(Quaternion::Angle(rb->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 1e-2f);
  // The move request is used up by one step; the body then rests where it was put.
  Physics::Simulate(0.02f);
  ExpectNear(rb->position(), {3, 0, 0});

  // Switched back, it does not remember the force given while kinematic.
  rb->isKinematic = false;
  rb->useGravity = false;
  // The velocity of 5 set earlier would otherwise carry on, so it is cleared to leave the old push
  // as the only possible source of motion.
  rb->velocity = {};
  Physics::Simulate(0.02f);
  ExpectNear(rb->velocity, {});
}

// A kinematic body that rested through a step is not looked at by the next ones until
// something is asked of it: each of these must still reach it.
TEST_F(RigidbodyTest, ARestingKinematicBodyHearsWhatMovesIt) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; everything they
    // change is reached through the body.
    void (*ask)(Rigidbody*);
    Vector3 expected;  // after one step of 1 s from the origin, gravity (0, -1, 0)
  };
  const Case cases[] = {
      {"moved", [](Rigidbody* rb) { rb->MovePosition({2, 0, 0}); }, {2, 0, 0}},
      {"made dynamic", [](Rigidbody* rb) { rb->isKinematic = false; }, {0, -1, 0}},
      {"made dynamic by its stored field", [](Rigidbody* rb) { ReadFields(rb, R"({"isKinematic": false})"); }, {0, -1, 0}},
      {"pushed, then made dynamic",
       [](Rigidbody* rb) {
         // No step runs between the push and the switch, so the push still counts: 3 along x plus
         // one second of gravity. A push is lost only when a step finds the body kinematic.
         rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
         rb->isKinematic = false;
       },
       {3, -1, 0}},
      {"pushed while away, back dynamic",
       [](Rigidbody* rb) {
         rb->SetEnabled(false);
         // A push given while the component is disabled must be kept until the body is enabled
         // again.
         rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
         rb->isKinematic = false;
         rb->SetEnabled(true);
       },
       {3, -1, 0}},
      {"made dynamic and back", [](Rigidbody* rb) {
         // Ending up kinematic again before the step must leave the body in place, even though the
         // first change has woken it.
         rb->isKinematic = false;
         rb->isKinematic = true;
       },
       {0, 0, 0}},
  };
  Physics::SetGravity({0, -1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rigidbody* rb = Body({}, true);
    rb->isKinematic = true;
    Physics::Simulate(1.0f);
    Physics::Simulate(1.0f);
    ASSERT_EQ(rb->position(), Vector3{});
    c.ask(rb);
    Physics::Simulate(1.0f);
    ExpectNear(rb->position(), c.expected);
    // Retires this case's body by hand, since Engine::Reset would also undo the gravity set before
    // the loop.
    rb->gameObject()->SetActive(false);
  }
}

// Bodies step in the order they were made, whatever order they were woken in: a body on a
// child object stepped after its parent's body would not be carried along by the parent.
TEST_F(RigidbodyTest, WokenBodiesStepInTheOrderTheyWereMade) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent->transform());
  // The child's body is made before its parent's, so the order of creation is the reverse of the
  // hierarchy.
  auto* first = child->AddComponent<Rigidbody>();
  auto* second = parent->AddComponent<Rigidbody>();
  first->isKinematic = second->isKinematic = true;
  // Lets both bodies come to rest, so that the two moves below wake them, the parent first on
  // purpose.
  Physics::Simulate(0.02f);
  second->MovePosition({0, 0, 5});
  first->MovePosition({1, 0, 0});
  Physics::Simulate(0.02f);
  // The child went to its target, then its parent carried it 5 along z.
  ExpectNear(second->position(), {0, 0, 5});
  // Had the parent stepped first, the child would then have been set to its world target and ended
  // at z = 0.
  ExpectNear(first->position(), {1, 0, 5});
}

TEST_F(RigidbodyTest, MovePositionOnADynamicBodyKeepsItsVelocity) {
  Rigidbody* rb = Body();
  rb->velocity = {1, 0, 0};
  rb->MovePosition({0, 5, 0});
  Physics::Simulate(0.1f);
  // The step lands exactly on the target without adding velocity * dt, which would give x = 0.1.
  // The velocity itself survives and moves the body in the next step.
  ExpectNear(rb->position(), {0, 5, 0});
  Physics::Simulate(0.1f);
  ExpectNear(rb->position(), {0.1f, 5, 0});
}

TEST_F(RigidbodyTest, RunsInTheFixedStepsOfTheFrameLoop) {
  Rigidbody* rb = Body();
  rb->velocity = {0, 0, 72};
  RunFrames(1);  // one fixed step of 1/72 s
  EXPECT_NEAR(rb->position().z, 1.0f, 1e-4f);
  // A time scale of zero lets frames pass without any fixed step, so the body stands still despite
  // its velocity.
  Time::SetTimeScale(0);
  RunFrames(5);
  EXPECT_NEAR(rb->position().z, 1.0f, 1e-4f);
  Time::SetTimeScale(1);

  rb->SetEnabled(false);
  RunFrames(3);
  EXPECT_NEAR(rb->position().z, 1.0f, 1e-4f);
  rb->SetEnabled(true);
  rb->gameObject()->SetActive(false);
  RunFrames(3);
  EXPECT_NEAR(rb->position().z, 1.0f, 1e-4f);
  rb->gameObject()->SetActive(true);
  RunFrames(1);
  // Exactly one step further: the velocity outlasted both pauses, and the frames spent disabled or
  // inactive are not caught up.
  EXPECT_NEAR(rb->position().z, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ChildOfAMovingParentKeepsItsWorldMotion) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalScale({2, 2, 2});
  parent->transform()->SetEulerAngles({0, 90, 0});
  GameObject* child = GameObject::Create("Child", parent->transform());
  auto* rb = child->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = {0, 0, 1};
  Physics::Simulate(1.0f);
  // Velocity is in world space: the parent's turn must not send the child along x, nor its scale
  // double the distance. The wider tolerance allows for rounding in converting to local space and
  // back.
  ExpectNear(rb->position(), {0, 0, 1}, 1e-4f);
}

TEST_F(RigidbodyTest, BadInputIsRefusedWithALogLine) {
  Rigidbody* rb = Body();
  rb->AddForce({std::nanf(""), 0, 0});
  rb->AddTorque({0, INFINITY, 0});
  rb->MovePosition({0, std::nanf(""), 0});
  Physics::Simulate(0.02f);
  ExpectNear(rb->position(), {});
  // One line for each refused call, and none from the step itself, since the bad values never
  // reached the body.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);

  // A mass of zero does not make the body fly off to infinity.
  rb->mass = 0;
  // Each push is finite, but their sum divided by a mass of zero would be infinite.
  rb->AddForce({1e30f, 0, 0});
  rb->AddForce({1e30f, 0, 0});
  Physics::Simulate(0.02f);
  EXPECT_TRUE(std::isfinite(rb->position().x));
  EXPECT_TRUE(std::isfinite(rb->velocity.x));
}

TEST_F(RigidbodyTest, StoredFieldsOfBodiesAndColliders) {
  GameObject* go = GameObject::Create("Stored");
  auto read = ReadFields;
  auto* rb = go->AddComponent<Rigidbody>();
  read(rb, R"({"mass": 3, "drag": 0.5, "angularDrag": 1, "useGravity": false, "isKinematic": true})");
  EXPECT_EQ(rb->mass, 3);
  // Exact comparison works because 0.5, like 0.25 and 1.5 below, has an exact binary form.
  EXPECT_EQ(rb->drag, 0.5f);
  EXPECT_EQ(rb->angularDrag, 1);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_TRUE(rb->isKinematic);

  auto* sphere = go->AddComponent<SphereCollider>();
  read(sphere, R"({"isTrigger": true, "center": [0, 1, 0], "radius": 2})");
  EXPECT_TRUE(sphere->isTrigger);
  EXPECT_EQ(sphere->center, (Vector3{0, 1, 0}));
  EXPECT_EQ(sphere->radius, 2);

  auto* box = go->AddComponent<BoxCollider>();
  read(box, R"({"size": [1, 2, 3]})");
  EXPECT_EQ(box->size, (Vector3{1, 2, 3}));
  EXPECT_FALSE(box->isTrigger);

  auto* cap = go->AddComponent<CapsuleCollider>();
  read(cap, R"({"radius": 0.25, "height": 1.5, "direction": 2})");
  EXPECT_EQ(cap->radius, 0.25f);
  EXPECT_EQ(cap->height, 1.5f);
  EXPECT_EQ(cap->direction, 2);

  // Types are registered by name, so scene documents can carry them.
  for (const char* name : {"Rigidbody", "SphereCollider", "BoxCollider", "CapsuleCollider"})
    EXPECT_NE(go->AddComponentByName(name), nullptr) << name;

  // Broken values keep a working body and shape.
  log.Clear();
  read(cap, R"({"direction": 7})");
  // An axis out of range falls back to 1; the earlier valid value of 2 is not kept.
  EXPECT_EQ(cap->direction, 1);
  read(rb, R"({"mass": -1})");
  // A negative mass likewise gives 1, not the 3 read before.
  EXPECT_EQ(rb->mass, 1);
  read(rb, R"({"mass": "heavy"})");
  EXPECT_EQ(rb->mass, 1);
  // Each of the three broken values logs one error, counted from the Clear above.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
