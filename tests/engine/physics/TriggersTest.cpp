#include <gtest/gtest.h>

#include <string>
#include <vector>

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

std::vector<std::string> g_events;

// Writes "<object>.<Call>(<other collider's object>)".
class TriggerProbe : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }
  void Note(const char* what, Collider& other) {
    g_events.push_back(gameObject()->name() + "." + what + "(" + other.gameObject()->name() + ")");
  }
};

using Events = std::vector<std::string>;

class PhysicsTriggersTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_events.clear();
  }

  // A static trigger box at the origin.
  GameObject* Gate(const char* name = "Gate") {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<BoxCollider>()->isTrigger = true;
    go->AddComponent<TriggerProbe>();
    return go;
  }
  // A ball with a body that the test moves by hand.
  GameObject* Ball(const char* name, Vector3 at, bool kinematic = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = false;
    go->AddComponent<TriggerProbe>();
    return go;
  }
  Events Take() {
    Events e = std::move(g_events);
    g_events.clear();
    return e;
  }
};

TEST_F(PhysicsTriggersTest, EnterStayExitOnBothSidesInOrder) {
  Gate();
  GameObject* ball = Ball("Ball", {0, 0, -5});
  RunFrames(1);
  EXPECT_TRUE(Take().empty());

  ball->transform()->SetPosition({0, 0, -0.8f});  // touching: 0.5 + 0.5 > 0.8
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"Gate.Enter(Ball)", "Ball.Enter(Gate)"}));
  RunFrames(2);
  EXPECT_EQ(Take(), (Events{"Gate.Stay(Ball)", "Ball.Stay(Gate)", "Gate.Stay(Ball)", "Ball.Stay(Gate)"}));
  ball->transform()->SetPosition({0, 0, 5});
  RunFrames(2);
  EXPECT_EQ(Take(), (Events{"Gate.Exit(Ball)", "Ball.Exit(Gate)"}));
}

TEST_F(PhysicsTriggersTest, ExitsOfAStepComeBeforeItsEntersAndStays) {
  GameObject* g2 = Gate("G2");  // created first, so its pairs come first
  g2->transform()->SetPosition({0, 0, 3});
  Gate("G1");
  GameObject* g3 = Gate("G3");
  g3->transform()->SetPosition({0, 0, 1});
  g3->GetComponent<BoxCollider>()->size = {1, 1, 3};
  GameObject* ball = Ball("Ball", {0, 0, 0});
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"G1.Enter(Ball)", "Ball.Enter(G1)", "G3.Enter(Ball)", "Ball.Enter(G3)"}));
  ball->transform()->SetPosition({0, 0, 2.2f});  // leaves G1, still in G3, into G2
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"G1.Exit(Ball)", "Ball.Exit(G1)", "G2.Enter(Ball)", "Ball.Enter(G2)", "G3.Stay(Ball)",
                            "Ball.Stay(G3)"}));
}

TEST_F(PhysicsTriggersTest, DisabledComponentsStillHearTriggers) {
  GameObject* gate = Gate();
  gate->GetComponent<TriggerProbe>()->SetEnabled(false);
  Ball("Ball", {0, 0, 0});
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"Gate.Enter(Ball)", "Ball.Enter(Gate)"}));
}

TEST_F(PhysicsTriggersTest, OneCallPerFixedStepNotPerFrame) {
  Gate();
  Ball("Ball", {0, 0, 0});
  Time::SetFixedDeltaTime(1.0f / 144.0f);
  RunFrames(1);  // two steps: enter, then stay
  EXPECT_EQ(Take(), (Events{"Gate.Enter(Ball)", "Ball.Enter(Gate)", "Gate.Stay(Ball)", "Ball.Stay(Gate)"}));
  Time::SetTimeScale(0);
  RunFrames(3);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTriggersTest, NeedsATriggerAndABody) {
  // Two static triggers: nothing.
  Gate("G1");
  GameObject* g2 = Gate("G2");
  // Two solid bodies: nothing either; they pass through each other.
  GameObject* a = Ball("A", {5, 0, 0});
  GameObject* b = Ball("B", {5, 0, 0}, false);
  RunFrames(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(b->transform()->position(), (Vector3{5, 0, 0}));

  // A trigger on a body meets a static trigger.
  g2->transform()->SetPosition({0, 50, 0});
  a->GetComponent<SphereCollider>()->isTrigger = true;
  a->transform()->SetPosition({0, 50, 0});
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"G2.Enter(A)", "A.Enter(G2)"}));
}

TEST_F(PhysicsTriggersTest, CollidersOfOneBodyDoNotMeetEachOther) {
  GameObject* body = Ball("Body", {0, 0, 0});
  GameObject* part = GameObject::Create("Part", body->transform());
  part->AddComponent<SphereCollider>()->isTrigger = true;
  part->AddComponent<TriggerProbe>();
  RunFrames(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTriggersTest, ChildColliderReportsToItsBodyObjectToo) {
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetPosition({0, 0, 10});
  body->AddComponent<Rigidbody>()->isKinematic = true;
  body->AddComponent<TriggerProbe>();
  GameObject* hand = GameObject::Create("Hand", body->transform());
  hand->AddComponent<CapsuleCollider>();
  hand->AddComponent<TriggerProbe>();
  Gate();
  RunFrames(1);
  EXPECT_TRUE(Take().empty());
  body->transform()->SetPosition({0, 0, 0});
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"Hand.Enter(Gate)", "Body.Enter(Gate)", "Gate.Enter(Hand)"}));
}

TEST_F(PhysicsTriggersTest, DisablingOrDeactivatingEndsTheContactAtOnce) {
  GameObject* gate = Gate();
  GameObject* ball = Ball("Ball", {0, 0, 0});
  RunFrames(1);
  Take();

  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(Take(), (Events{"Gate.Exit(Ball)", "Ball.Exit(Gate)"}));
  RunFrames(2);
  EXPECT_TRUE(Take().empty());
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"Gate.Enter(Ball)", "Ball.Enter(Gate)"}));

  gate->SetActive(false);
  // The gate's components hear the exit while the gate is being switched off.
  EXPECT_EQ(Take(), (Events{"Gate.Exit(Ball)", "Ball.Exit(Gate)"}));
  RunFrames(1);
  EXPECT_TRUE(Take().empty());
  gate->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"Gate.Enter(Ball)", "Ball.Enter(Gate)"}));

  // Without its body the ball no longer counts: the contact ends at the next step.
  ball->GetComponent<Rigidbody>()->SetEnabled(false);
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"Gate.Exit(Ball)", "Ball.Exit(Gate)"}));
}

TEST_F(PhysicsTriggersTest, DestroyedSideIsTheOnlyOneToGoUnheard) {
  Gate();
  GameObject* ball = Ball("Ball", {0, 0, 0});
  RunFrames(1);
  Take();
  Object::Destroy(ball);
  RunFrames(1);  // removed at the end of the frame
  EXPECT_EQ(Take(), (Events{"Gate.Exit(Ball)"}));
  RunFrames(2);
  EXPECT_TRUE(Take().empty());
}

// Takes the item box it touches, as a pickup would.
class Taker : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    g_events.push_back("take " + other.gameObject()->name());
    Object::Destroy(other.gameObject());
  }
};

TEST_F(PhysicsTriggersTest, DestroyingFromACallbackIsSafe) {
  GameObject* box1 = Gate("Box1");
  GameObject* box2 = Gate("Box2");
  box2->transform()->SetPosition({0, 0, 0.5f});
  Ref<GameObject> box1Ref(box1);
  GameObject* player = Ball("Player", {0, 0, 0});
  player->AddComponent<Taker>();
  RunFrames(1);
  // The boxes go at the end of the frame; only the player hears those exits.
  EXPECT_EQ(Take(), (Events{"Box1.Enter(Player)", "Player.Enter(Box1)", "take Box1", "Box2.Enter(Player)",
                            "Player.Enter(Box2)", "take Box2", "Player.Exit(Box1)", "Player.Exit(Box2)"}));
  EXPECT_FALSE(box1Ref);
  RunFrames(2);
  EXPECT_TRUE(Take().empty());

  // Destroying the other side at once, in the middle of the calls: it hears nothing more,
  // and the gate hears the exit right away.
  Engine::Reset();
  g_events.clear();
  GameObject* gate = Gate();
  struct Smasher : Component {
    void OnTriggerEnter(Collider& other) override { Object::DestroyImmediate(other.gameObject()); }
  };
  gate->AddComponent<Smasher>();
  Ball("Ball", {0, 0, 0});
  RunFrames(2);
  EXPECT_EQ(Take(), (Events{"Gate.Enter(Ball)", "Gate.Exit(Ball)"}));
}

TEST_F(PhysicsTriggersTest, MovingBodyEntersAndLeavesUnderItsOwnVelocity) {
  Gate();
  GameObject* ball = Ball("Ball", {0, 0, -3}, false);
  ball->GetComponent<Rigidbody>()->velocity = {0, 0, 7.2f};  // 0.1 per frame
  RunFrames(60);
  Events e = Take();
  // Contact while the centre is within 1 of the gate: from z = -1 to z = 1, about 20 steps.
  ASSERT_GE(e.size(), 4u);
  EXPECT_EQ(e.front(), "Gate.Enter(Ball)");
  EXPECT_EQ(e.back(), "Ball.Exit(Gate)");
  size_t stays = 0;
  for (auto& s : e) stays += s == "Gate.Stay(Ball)";
  EXPECT_GE(stays, 18u);
  EXPECT_LE(stays, 21u);
}

TEST_F(PhysicsTriggersTest, ShapePairsTouchAsTheirGeometrySays) {
  struct Case {
    const char* what;
    int shapeA, shapeB;  // 0 sphere, 1 box, 2 capsule
    Vector3 eulerB;
    Vector3 posB;
    bool touching;
  };
  const Case cases[] = {
      {"box box apart", 1, 1, {}, {1.05f, 0, 0}, false},
      {"box box overlapping", 1, 1, {}, {0.95f, 0, 0}, true},
      {"box box corner turned in", 1, 1, {0, 45, 0}, {1.15f, 0, 0}, true},   // corner reaches 0.5 + 0.707
      {"box box corner turned short", 1, 1, {0, 45, 0}, {1.25f, 0, 0}, false},
      {"box capsule side", 1, 2, {}, {0.95f, 0, 0}, true},
      {"box capsule apart", 1, 2, {}, {1.05f, 0, 0}, false},
      {"box capsule end", 1, 2, {}, {0, 1.45f, 0}, true},
      {"box capsule lying across", 1, 2, {0, 0, 90}, {0, 0.95f, 0}, true},
      {"capsule capsule crossed", 2, 2, {90, 0, 0}, {0.9f, 0, 0}, true},
      {"capsule capsule apart", 2, 2, {90, 0, 0}, {1.1f, 0, 0}, false},
      {"sphere capsule", 0, 2, {}, {0, 1.45f, 0}, true},
      {"sphere capsule apart", 0, 2, {}, {0, 1.55f, 0}, false},
      {"sphere box turned", 0, 1, {0, 0, 45}, {1.15f, 0, 0}, true},
      {"sphere box turned apart", 0, 1, {0, 0, 45}, {1.25f, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    g_events.clear();
    auto add = [](GameObject* go, int shape) -> Collider* {
      if (shape == 0) return go->AddComponent<SphereCollider>();
      if (shape == 1) return go->AddComponent<BoxCollider>();
      return go->AddComponent<CapsuleCollider>();
    };
    GameObject* a = GameObject::Create("A");
    add(a, c.shapeA)->isTrigger = true;
    a->AddComponent<TriggerProbe>();
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition(c.posB);
    b->transform()->SetEulerAngles(c.eulerB);
    add(b, c.shapeB);
    b->AddComponent<Rigidbody>()->isKinematic = true;
    RunFrames(1);
    EXPECT_EQ(!g_events.empty(), c.touching);
  }
}


// Two colliders whose layers the matrix rules out never touch; the matrix is symmetric, a
// pair ruled out while touching ends at the next step, and a reset lets every pair touch.
TEST_F(PhysicsTriggersTest, TheLayerMatrixDecidesWhichLayersTouch) {
  struct Case {
    int gateLayer{}, ballLayer{};
    std::vector<std::pair<int, int>> ignored;
    bool touch{};
  };
  const Case cases[] = {
      {0, 0, {}, true},
      {8, 9, {{8, 9}}, false},
      {9, 8, {{8, 9}}, false},          // either order
      {8, 8, {{8, 8}}, false},          // a layer with itself
      {8, 9, {{8, 10}, {9, 11}}, true}, // other pairs only
      {31, 0, {{0, 31}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("layers " + std::to_string(c.gateLayer) + " and " + std::to_string(c.ballLayer));
    Engine::Reset();
    g_events.clear();
    for (auto [a, b] : c.ignored) Physics::IgnoreLayerCollision(a, b);
    GameObject* gate = Gate();
    gate->SetLayer(c.gateLayer);
    Ball("Ball", {0, 0, 0})->SetLayer(c.ballLayer);
    RunFrames(1);
    const Events touching{"Gate.Enter(Ball)", "Ball.Enter(Gate)"};
    EXPECT_EQ(Take(), c.touch ? touching : Events{});
  }

  Engine::Reset();
  g_events.clear();
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9)) << "a reset lets every pair touch again";
  Gate()->SetLayer(8);
  Ball("Ball", {0, 0, 0})->SetLayer(9);
  RunFrames(1);
  Take();
  Physics::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"Gate.Exit(Ball)", "Ball.Exit(Gate)"}));
  RunFrames(1);
  EXPECT_TRUE(Take().empty());
  Physics::IgnoreLayerCollision(8, 9, false);
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"Gate.Enter(Ball)", "Ball.Enter(Gate)"}));

  Physics::IgnoreLayerCollision(3, 32);
  Physics::IgnoreLayerCollision(-1, 3);
  EXPECT_TRUE(log.Contains("Physics.IgnoreLayerCollision: no layer 32"));
  EXPECT_TRUE(log.Contains("Physics.IgnoreLayerCollision: no layer -1"));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 32));
}

// Shots without a body, parked far off, among which the step skips those far from every
// body: each keeps its own place as others go, come back or jump.
TEST_F(PhysicsTriggersTest, ParkedShotsAreMetWhereverTheyJump) {
  GameObject* ghost = GameObject::Create("Ghost");
  ghost->AddComponent<SphereCollider>()->isTrigger = true;
  ghost->AddComponent<Rigidbody>()->isKinematic = true;
  auto shot = [](const char* name, float parkedAt) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({0, 0, parkedAt});
    go->AddComponent<SphereCollider>()->isTrigger = true;
    go->AddComponent<TriggerProbe>();
    return go;
  };
  GameObject* s1 = shot("S1", 1000);
  GameObject* s2 = shot("S2", 2000);
  GameObject* s3 = shot("S3", 3000);
  RunFrames(1);
  EXPECT_TRUE(Take().empty());

  // The first shot goes; the last one is fired at the ghost.
  Object::Destroy(s1);
  RunFrames(1);
  s3->transform()->SetPosition({0, 0, 0.5f});
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"S3.Enter(Ghost)"}));

  // Fired and parked again before a step: nothing met.
  s2->transform()->SetPosition({0, 0.5f, 0});
  s2->transform()->SetPosition({0, 0, 2000});
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"S3.Stay(Ghost)"}));

  // Switched off and on, and another fired beside it in the same frame.
  s3->GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(Take(), (Events{"S3.Exit(Ghost)"}));
  s3->GetComponent<SphereCollider>()->SetEnabled(true);
  s2->transform()->SetPosition({0, 0.5f, 0});
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"S2.Enter(Ghost)", "S3.Enter(Ghost)"}));

  // Both parked again, and the ghost moved onto where one of them waits.
  s2->transform()->SetPosition({0, 0, 2000});
  s3->transform()->SetPosition({0, 0, 3000});
  ghost->transform()->SetPosition({0, 0, 2000.5f});
  RunFrames(1);
  EXPECT_EQ(Take(), (Events{"S3.Exit(Ghost)", "S2.Stay(Ghost)"}));
}

// Bodies nobody listens to (a crowd of ghosts) are not followed, yet a listener without a
// body (a bullet) still meets them, whether the ghost's collider is on its body's object or
// below it; and a listener added to a touching pair hears it enter at the next step.
TEST_F(PhysicsTriggersTest, PairsWithAListenerOnEitherSideAreTheOnesHeard) {
  // With one listener the pairs are met from the listeners' side, with a crowd of far-off
  // listeners from the bodies' side: both find the same.
  for (int farListeners : {0, 12}) {
    SCOPED_TRACE(std::to_string(farListeners) + " far-off listeners");
    Engine::Reset();
    g_events.clear();
    for (int i = 0; i < farListeners; ++i) {
      GameObject* far = Gate("Far");
      far->transform()->SetPosition({0, 1000.0f + 10.0f * static_cast<float>(i), 0});
    }
    auto ghost = [&](const char* name, Vector3 at, bool colliderBelow) {
      GameObject* root = GameObject::Create(name);
      root->transform()->SetPosition(at);
      auto* rb = root->AddComponent<Rigidbody>();
      rb->isKinematic = true;
      rb->useGravity = false;
      GameObject* holder = colliderBelow ? GameObject::Create(std::string(name) + "Hit", root->transform()) : root;
      auto* sphere = holder->AddComponent<SphereCollider>();
      sphere->isTrigger = true;
      sphere->radius = 2;
      return root;
    };
    GameObject* g1 = ghost("G1", {0, 0, 0}, true);
    ghost("G2", {1, 0, 0}, false);
    ghost("G3", {0, 1, 0}, true);
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->transform()->SetPosition({0, 0, 30});
    auto* shot = bullet->AddComponent<SphereCollider>();
    shot->isTrigger = true;
    bullet->AddComponent<TriggerProbe>();
    RunFrames(2);
    EXPECT_TRUE(Take().empty()) << "the ghosts touch one another, and nobody listens";

    bullet->transform()->SetPosition({0.5f, 0.5f, 0});
    RunFrames(1);
    EXPECT_EQ(Take(), (Events{"Bullet.Enter(G1Hit)", "Bullet.Enter(G2)", "Bullet.Enter(G3Hit)"}));
    bullet->transform()->SetPosition({0, 0, 30});
    RunFrames(1);
    EXPECT_EQ(Take(), (Events{"Bullet.Exit(G1Hit)", "Bullet.Exit(G2)", "Bullet.Exit(G3Hit)"}));

    // A listener on a ghost's body object hears its hit collider's contacts with the others.
    g1->AddComponent<TriggerProbe>();
    RunFrames(1);
    EXPECT_EQ(Take(), (Events{"G1.Enter(G2)", "G1.Enter(G3Hit)"}));
    RunFrames(1);
    EXPECT_EQ(Take(), (Events{"G1.Stay(G2)", "G1.Stay(G3Hit)"}));
    // The bullet, which has no body, keeps meeting the ghost that now listens, once.
    bullet->transform()->SetPosition({0, 0, 0});
    RunFrames(1);
    EXPECT_EQ(Take(), (Events{"G1.Stay(G2)", "G1.Stay(G3Hit)", "G1.Enter(Bullet)", "Bullet.Enter(G1Hit)",
                              "Bullet.Enter(G2)", "Bullet.Enter(G3Hit)"}));
  }
}

}  // namespace
