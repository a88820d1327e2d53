/*
 * Checks that engine state belongs to a World: objects, clock, physics, tweens, layer names and
 * random numbers. A test makes a world current with a WorldScope block, and static calls such as
 * GameObject::Create or Time::frameCount then act on that world. After the block closes, results
 * are read through kept pointers and captured locals, or through the default world. The last two
 * tests open no scope and cover what Engine::Reset restores and how the steps of a phase are
 * ordered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Counts its frames and remembers which world it was destroyed in.
class Counter : public Component {
 public:
  int updates = 0;
  int triggers = 0;
  // Null means the destruction is not recorded. When set, the vector must outlive the world that
  // holds this component, since OnDestroy writes to it while that world is torn down.
  std::vector<std::string>* destroyedIn = nullptr;
  void Update() override { ++updates; }
  void OnTriggerEnter(Collider&) override { ++triggers; }
  void OnDestroy() override {
    if (destroyedIn) destroyedIn->push_back(World::Current().name());
  }
};

// Suspends before it counts, so starting the routine leaves the number at 0 and it then equals the
// frames run since. The loop has no end, so the int must outlive the routine.
Task<> CountFrames(int* frames) {
  for (;;) {
    co_await NextFrame{};
    ++*frames;
  }
}

// Shared by the whole process, and resets in other tests may raise it too, so a test compares a
// difference and not the total.
int g_resets = 0;
const ResetHook kCountResets{"worlds test", [] { ++g_resets; }};

class WorldsTest : public testing_support::EngineFixture {};

// A room and a client in one process: what happens in one world never shows in the other.
TEST_F(WorldsTest, TwoWorldsSideBySideShareNoObjectsTimeOrPhysics) {
  // Declared before both worlds and so destroyed after them: the client lives until the test
  // returns, and its counter still writes here then.
  std::vector<std::string> destroyed;
  // Held by pointer so that the room can be destroyed midway, while the client is still alive to
  // be checked.
  auto roomWorld = std::make_unique<World>("room");
  World& room = *roomWorld;
  World client("client");

  Counter* roomCounter = nullptr;
  int roomRoutineFrames = 0;
  float roomFloat = 0;
  {
    WorldScope in(room);
    SceneManager::CreateScene("Room");
    GameObject* ring = GameObject::Create("Ring");
    ring->AddComponent<SphereCollider>()->isTrigger = true;
    GameObject* racer = GameObject::Create("Racer");
    racer->transform()->SetPosition({0, 0, -3});
    auto* body = racer->AddComponent<Rigidbody>();
    body->useGravity = false;
    // At the half time scale set below, ten frames carry the racer about 5 m, from z = -3 to about
    // 2, which takes it through the ring.
    body->velocity = {0, 0, 72};  // one metre per frame
    racer->AddComponent<SphereCollider>();
    roomCounter = racer->AddComponent<Counter>();
    roomCounter->destroyedIn = &destroyed;
    roomCounter->StartRoutine(CountFrames(&roomRoutineFrames));
    // A linear tween from 0 to 1 over one second has the value of the scaled seconds elapsed, so
    // roomFloat doubles as a second reading of the room's clock.
    Tweens::To([&] { return roomFloat; }, [&](float v) { roomFloat = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
    Time::SetTimeScale(0.5f);
    LayerMask::SetLayerName(8, "Room");
    Random::InitState(99);
  }
  {
    WorldScope in(client);
    SceneManager::CreateScene("Client");
    auto* own = GameObject::Create("Own")->AddComponent<Counter>();
    own->destroyedIn = &destroyed;
    Engine::TickFrames(3);
    EXPECT_EQ(own->updates, 3);
    EXPECT_EQ(GameObject::Find("Racer"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 1u);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1.0f, Physics::AllLayers));
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(LayerMask::NameToLayer("Room"), -1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
  EXPECT_EQ(roomCounter->updates, 0) << "ticking the client does not run the room";
  EXPECT_EQ(roomRoutineFrames, 0);
  EXPECT_EQ(roomFloat, 0.0f);

  {
    // Entering the room again finds its scale, names and objects as they were left. Its frame
    // count starts from 0 here, as the client's three ticks did not touch it.
    WorldScope in(room);
    Engine::TickFrames(10);
    EXPECT_EQ(Time::frameCount(), 10);
    // Ten frames of 1/72 s at half speed: about 0.0694 s.
    EXPECT_NEAR(Time::time(), 10 * 0.5 / 72.0, 1e-6);
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 1u);
    EXPECT_EQ(LayerMask::NameToLayer("Room"), 8);
  }
  EXPECT_EQ(roomCounter->updates, 10);
  EXPECT_EQ(roomCounter->triggers, 1) << "the racer crossed the ring once";
  EXPECT_EQ(roomRoutineFrames, 10);
  EXPECT_NEAR(roomFloat, 10 * 0.5 / 72.0, 1e-5);

  // The default world, current all along, saw none of it.
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(GameObject::Find("Racer"), nullptr);
  EXPECT_EQ(GameObject::Find("Own"), nullptr);

  {
    WorldScope in(client);
    EXPECT_EQ(Time::frameCount(), 3) << "the client's clock stood still while the room ran";
  }

  // A world's objects go with it, destroyed in that world; the current one stays current.
  roomWorld.reset();
  // A single entry: the client's counter shares this list but is still alive.
  EXPECT_EQ(destroyed, std::vector<std::string>{"room"});
  EXPECT_EQ(&World::Current(), &World::Default());
  {
    WorldScope in(client);
    EXPECT_NE(GameObject::Find("Own"), nullptr);
  }
}

TEST_F(WorldsTest, EachWorldDrawsFromItsOwnRandomGenerator) {
  World a("a"), b("b");
  // The scope ends with each call, so a sequence can continue in the next call only if the
  // generator's position is kept in the world.
  auto draw = [](World& w, int n) {
    WorldScope in(w);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Range(0, 1000));
    return out;
  };
  const std::vector<int> firstOfA = draw(a, 5);
  const std::vector<int> firstOfB = draw(b, 5);
  EXPECT_EQ(firstOfA, firstOfB) << "both start from the default seed";
  const std::vector<int> secondOfA = draw(a, 5);
  {
    WorldScope in(a);
    Random::InitState(1);  // reseeding one world leaves the other alone
  }
  // By now a has drawn ten numbers and been reseeded, b has drawn five. With a shared generator,
  // b's next five could not match a's second five.
  EXPECT_EQ(draw(b, 5), secondOfA) << "b went on from where it stood, untouched by a's draws";
}

TEST_F(WorldsTest, ResetBringsBackTheSeedTheLayerNamesTheClockAndTheRegisteredGameState) {
  // The reference is the first draw after a reset, so the draw after the later reset must also
  // come first. The range is wide to make a match by chance unlikely.
  const int seeded = [] {
    Engine::Reset();
    return Random::Range(0, 1 << 30);
  }();
  // From here each setting is moved off its default, so that the reset has something to undo.
  Random::InitState(5);
  Random::Range(0, 10);
  LayerMask::SetLayerName(9, "Ghost");
  LayerMask::SetLayerName(0, "Renamed");
  Time::SetTimeScale(0);
  Physics::SetGravity({0, 1, 0});
  RunFrames(4);
  // Read after the reset in the lambda above, which ran the hook as well.
  const int resetsBefore = g_resets;

  Engine::Reset();
  EXPECT_EQ(Random::Range(0, 1 << 30), seeded);
  EXPECT_EQ(LayerMask::NameToLayer("Ghost"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
  EXPECT_EQ(g_resets, resetsBefore + 1) << "a registered hook runs once per reset";
}

// The steps of one phase: first steps, then the engine's systems, then the game's steps in
// the order they were added.
TEST_F(WorldsTest, GameStepsRunAfterTheEngineSystemsOfTheirPhase) {
  GameObject* racer = GameObject::Create("Racer");
  auto* body = racer->AddComponent<Rigidbody>();
  body->useGravity = false;
  body->velocity = {72, 0, 0};
  float tweened = 0;
  Tweens::To([&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);

  std::vector<std::string> seen;
  const int afterPhysics = Engine::AddSystem(Phase::FixedStep, "probe", [&] {
    // The cast truncates, so adding 0.5 rounds: an x of 0.9999 reads as 1 and not 0.
    seen.push_back("fixed x=" + std::to_string(static_cast<int>(racer->transform()->position().x + 0.5f)));
  });
  const int afterTweens = Engine::AddSystem(Phase::Tweens, "probe", [&] { seen.push_back(tweened > 0 ? "tweened" : "not yet"); });
  const int first = Engine::InsertStepFirst(Phase::FixedStep, "first probe", [&] {
    seen.push_back("first x=" + std::to_string(static_cast<int>(racer->transform()->position().x + 0.5f)));
  });
  RunFrames(1);
  // The steps capture this test's locals by reference, so they must be gone before it returns.
  Engine::RemoveSystem(afterPhysics);
  Engine::RemoveSystem(afterTweens);
  Engine::RemoveSystem(first);
  // One frame at 72 m/s is 72 / 72 = 1 m: the first probe still sees x = 0, the one after physics
  // sees 1.
  EXPECT_EQ(seen, (std::vector<std::string>{"first x=0", "fixed x=1", "tweened"}));
}

}  // namespace
