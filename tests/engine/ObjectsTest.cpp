/*
 * Exercises the engine's objects, components, scenes, prefabs and rotations, mostly through a
 * fixture that steps whole frames. Recorder components append their label and the callback's name
 * to the shared g_calls list, so a test can compare the order of callbacks with a literal list. A
 * typical test builds objects, advances with RunFrames, then inspects that list, the results of
 * lookups, or Ref handles that turn empty on destruction. Since g_calls is global, SetUp empties
 * it, and some tests clear it again midway so that just the later calls count.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// The label is read when a callback fires. A test that sets it after AddComponent therefore has
// Awake and OnEnable logged under "r", since both run inside AddComponent, and the later callbacks
// under the new label.
class Recorder : public Component {
 public:
  std::string label = "r";
  float speed = 1.0f;
  Ref<GameObject> target;
  // Hands each field to the archive under its key. The loading and cloning tests depend on this: a
  // label, a speed and a reference to another object reach the component by it.
  void Fields(Archive& ar) override {
    ar("label", label);
    ar("speed", speed);
    ar("target", target);
  }
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};
// Documents refer to component types by registration; a type added just from code with
// AddComponent, such as EarlyRecorder, does without it.
ENGINE_REGISTER_COMPONENT(Recorder)

class EarlyRecorder : public Recorder {
 public:
  // Lower values run first, so -100 goes ahead of a plain Recorder, which keeps the default.
  int ExecutionOrder() const override { return -100; }
};

class ObjectsTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Cleared after the base set-up, so the list is empty when the test body starts, whatever ran
    // before.
    g_calls.clear();
  }
};

TEST_F(ObjectsTest, LifecycleRunsInDocumentedOrder) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  // On an active object Awake and OnEnable run before AddComponent returns, while Start waits for
  // the next frame and comes right before the first Update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  RunFrames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  go->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
  RunFrames(1);
  // The list held one entry, OnDisable, before this frame; a count still at 1 shows that neither
  // Update nor LateUpdate was added.
  EXPECT_EQ(g_calls.size(), 1u) << "inactive objects get no Update";
  go->SetActive(true);
  // The raw pointer cannot tell whether its object is gone; the Ref can, so it is what gets asked
  // before and after the frame.
  Ref<Recorder> ref(r);
  Object::Destroy(go);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  RunFrames(1);
  // Only the last entry is checked, because the reactivated object may log other callbacks in its
  // final frame before OnDestroy.
  EXPECT_EQ(g_calls.back(), "r.OnDestroy");
  EXPECT_FALSE(ref);
}

TEST_F(ObjectsTest, ExecutionOrderPutsEarlyComponentsFirst) {
  // The late one is created first, so creation order alone would give the opposite result.
  GameObject::Create("A")->AddComponent<Recorder>()->label = "late";
  auto* e = GameObject::Create("B")->AddComponent<EarlyRecorder>();
  e->label = "early";
  RunFrames(1);
  // The first frame gets Start out of the way; the second then logs nothing but Update and
  // LateUpdate.
  g_calls.clear();
  RunFrames(1);
  // The order applies within each phase: both Updates finish before the first LateUpdate.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate"}));
}

TEST_F(ObjectsTest, RefReadsEmptyOnceDestroyedAndDestroyingChildrenWithParent) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent->transform());
  Ref<GameObject> childRef(child);
  Ref<Transform> childTransform(child->transform());
  Object::Destroy(parent);
  RunFrames(1);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childTransform);
  // Dereferencing an emptied Ref throws instead of handing out a stale pointer.
  EXPECT_THROW((void)childRef->name(), MissingReferenceError);
}

TEST_F(ObjectsTest, DestroyDuringUpdateDoesNotDisturbTheFrame) {
  struct Killer : Component {
    std::vector<Ref<GameObject>> victims;
    void Update() override {
      // From the second frame on, these Refs are already empty, so Destroy is called with what
      // get() returns for a destroyed object and has to accept it.
      for (auto& v : victims) Object::Destroy(v.get());
      GameObject::Create("spawned")->AddComponent<Recorder>()->label = "spawned";
    }
  };
  std::vector<GameObject*> victims;
  for (int i = 0; i < 5; ++i) {
    victims.push_back(GameObject::Create("v" + std::to_string(i)));
    victims.back()->AddComponent<Recorder>()->label = "v" + std::to_string(i);
  }
  auto* killer = GameObject::Create("k")->AddComponent<Killer>();
  for (auto* v : victims) killer->victims.emplace_back(v);
  // Five recorders exist at the start. The first frame destroys all five and spawns one, the
  // second spawns one more: 5 - 5 + 2 = 2. The Killer is no Recorder and is not counted.
  RunFrames(2);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);  // the two spawned ones
}

TEST_F(ObjectsTest, EulerAnglesApplyZThenXThenYAndReadBackInRange) {
  GameObject* go = GameObject::Create("T");
  // A quarter turn about Y carries forward from (0, 0, 1) to (1, 0, 0).
  go->transform()->SetEulerAngles({0, 90, 0});
  Vector3 f = go->transform()->forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  go->transform()->SetEulerAngles({-30, -90, 10});
  Vector3 e = go->transform()->eulerAngles();
  // Angles read back from 0 up to 360: -30 becomes 330, -90 becomes 270, and 10 stays.
  EXPECT_NEAR(e.x, 330, 1e-3);
  EXPECT_NEAR(e.y, 270, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
  // Z first, then X, then Y: the same as composing the three rotations in that order.
  Quaternion composed = Quaternion::AngleAxis(-90, Vector3::up()) * Quaternion::AngleAxis(-30, Vector3::right()) *
                        Quaternion::AngleAxis(10, Vector3::forward());
  EXPECT_NEAR(Quaternion::Angle(composed, go->transform()->rotation()), 0, 1e-2);
}

TEST(EulerRotation, AZeroAngleGivesWhatItsSineAndCosineGiveToTheBit) {
  // Each axis's rotation as the sine and cosine of its half angle make it.
  auto about = [](float degrees, Vector3 axis) {
    // The order of the factors is part of the expectation: for a tiny angle such as 1e-42f another
    // order could round differently and change the last bits.
    const float h = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return Quaternion{axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
  };
  // Compares bit patterns because == on floats takes 0.0f and -0.0f as equal and would hide a
  // wrong sign.
  auto bits = [](Quaternion q) {
    return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                   std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
  };
  // Both zeros, a subnormal, a tiny negative, ordinary angles and ones up to two full turns. Taken
  // for three axes they give 8 * 8 * 8 = 512 combinations.
  const float angles[] = {0.0f, -0.0f, 1e-42f, -1e-30f, 37.5f, -180.0f, 359.99f, 720.0f};
  // Read at run time, so that neither side is worked out by the compiler.
  std::vector<float> values(std::begin(angles), std::end(angles));
  volatile size_t count = values.size();
  for (size_t i = 0; i < count; ++i)
    for (size_t j = 0; j < count; ++j)
      for (size_t k = 0; k < count; ++k) {
        const float x = values[i], y = values[j], z = values[k];
        const Quaternion expected = about(y, Vector3::up()) * about(x, Vector3::right()) * about(z, Vector3::forward());
        ASSERT_EQ(bits(Quaternion::Euler(x, y, z)), bits(expected)) << x << " " << y << " " << z;
      }
  // About one axis the zero's sign shows in the result.
  for (Vector3 axis : {Vector3::up(), Vector3{-1, 0, 0}, Vector3{1, -2, 3}})
    for (size_t i = 0; i < count; ++i)
      ASSERT_EQ(bits(Quaternion::AngleAxis(values[i], axis)), bits(about(values[i], axis.normalized()))) << values[i];
}

TEST_F(ObjectsTest, HierarchyKeepsWorldOrLocalPose) {
  GameObject* p = GameObject::Create("P");
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetEulerAngles({0, 90, 0});
  GameObject* c = GameObject::Create("C");
  c->transform()->SetPosition({10, 0, 1});
  // By default the world pose is kept. The child stays one unit along world Z from its parent,
  // whose local X axis points to world -Z after the turn, so its local x becomes -1.
  c->transform()->SetParent(p->transform());
  EXPECT_NEAR(c->transform()->position().z, 1, 1e-5);
  EXPECT_NEAR(c->transform()->localPosition().x, -1, 1e-5);
  GameObject* d = GameObject::Create("D");
  d->transform()->SetLocalPosition({0, 0, 2});
  // With false the local pose is kept instead: two units along the parent's forward, which is
  // world X, give 10 + 2 = 12.
  d->transform()->SetParent(p->transform(), false);
  EXPECT_NEAR(d->transform()->position().x, 12, 1e-5);
}

TEST_F(ObjectsTest, LookupsFollowSceneThenRootThenDepthFirstOrder) {
  Scene* first = SceneManager::CreateScene("First");
  Scene* second = SceneManager::CreateScene("Second");
  // New root objects go into the active scene. This X is created before the others but in the
  // second scene, so the lookups must list it last.
  SceneManager::SetActiveScene(second);
  GameObject* late = GameObject::Create("X");
  late->AddComponent<Recorder>()->label = "second";
  SceneManager::SetActiveScene(first);
  GameObject* root = GameObject::Create("Root");
  // Two levels below Root, yet ahead of the sibling root in the results, because Root's whole
  // subtree is walked before the next root.
  GameObject* deep = GameObject::Create("X", GameObject::Create("Mid", root->transform())->transform());
  deep->AddComponent<Recorder>()->label = "deep";
  GameObject* sibling = GameObject::Create("X");
  sibling->AddComponent<Recorder>()->label = "sibling";
  sibling->SetTag("T");
  deep->SetTag("T");
  auto all = FindObjectsOfType<Recorder>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->label, "deep");
  EXPECT_EQ(all[1]->label, "sibling");
  EXPECT_EQ(all[2]->label, "second");
  EXPECT_EQ(GameObject::Find("X"), deep);
  // Switching off Root also hides the deep object, though its own flag is untouched. Find and the
  // tag search skip it, while passing true to FindObjectsOfType still counts it.
  root->SetActive(false);
  EXPECT_EQ(GameObject::Find("X"), sibling);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("T").size(), 1u);
}

// A walk goes over the roots there were when it began: a visitor may start another walk (each
// keeps its own list of roots) and create roots, which the walk in progress does not visit.
TEST_F(ObjectsTest, WalksOverTheScenesNestAndSkipRootsMadeOnTheWay) {
  for (const char* name : {"A", "B", "C"}) GameObject::Create(name)->AddComponent<Recorder>()->label = name;
  std::vector<std::string> outer, inner;
  int made = 0;
  ForEachObjectInScenes(false, [&](GameObject* go) {
    outer.push_back(go->name());
    if (go->name() == "B") {
      GameObject::Create("Made" + std::to_string(++made));
      ForEachObjectInScenes(false, [&](GameObject* o) {
        inner.push_back(o->name());
        return true;
      });
    }
    return true;
  });
  EXPECT_EQ(outer, (std::vector<std::string>{"A", "B", "C"}));
  // The inner walk starts after Made1 exists and lists it; the outer one had already taken its
  // roots.
  EXPECT_EQ(inner, (std::vector<std::string>{"A", "B", "C", "Made1"}));
  // A walk that stops early leaves the next one whole.
  int seen = 0;
  // Returning false ends the walk: the first visit compares 1 < 2 and goes on, the second compares
  // 2 < 2 and stops, with four roots present.
  ForEachObjectInScenes(false, [&](GameObject*) { return ++seen < 2; });
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 3u);
}

TEST_F(ObjectsTest, SceneDocumentLoadsAsynchronouslyWithFieldsAndReferences) {
  SceneManager::SetBuildList({"TestInstance", "TestObjects"});
  // The index picks from the build list, counting from 0, so 1 is "TestObjects". The call only
  // queues the load; the objects appear during the next frame.
  auto op = SceneManager::LoadSceneAsync(1);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("Holder"), nullptr);
  RunFrames(1);
  ASSERT_TRUE(op->isDone());
  ASSERT_FALSE(op->failed()) << op->error();
  GameObject* holder = GameObject::Find("Holder");
  ASSERT_NE(holder, nullptr);
  auto* r = holder->GetComponent<Recorder>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->label, "holder");
  EXPECT_FLOAT_EQ(r->speed, 2.5f);
  ASSERT_TRUE(r->target);
  EXPECT_EQ(r->target->name(), "Leaf");
  EXPECT_EQ(r->target->tag(), "Player");
  // The template instance inside the document.
  GameObject* fromTemplate = GameObject::Find("Spawned");
  ASSERT_NE(fromTemplate, nullptr);
  EXPECT_EQ(fromTemplate->GetComponent<Recorder>()->label, "from-template");

  auto unload = SceneManager::UnloadSceneAsync(1);
  RunFrames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(GameObject::Find("Holder"), nullptr);
}

TEST_F(ObjectsTest, MissingSceneDocumentFailsTheOperation) {
  SceneManager::SetBuildList({"NoSuchScene"});
  auto op = SceneManager::LoadSceneAsync(0);
  RunFrames(1);
  // A missing document raises no exception here: the operation carries the failure and the log
  // names the scene.
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(log.ContainsSubstring("NoSuchScene"));
}

TEST_F(ObjectsTest, InstantiateClonesTemplatesAndObjects) {
  const Prefab* prefab = Prefab::Load("templates/TestThing");
  ASSERT_NE(prefab, nullptr);
  GameObject* a = Instantiate(*prefab);
  EXPECT_EQ(a->name(), "TestThing (Clone)");
  auto* r = a->GetComponent<Recorder>();
  ASSERT_TRUE(r->target);
  // The expected object is looked up through this clone's own transform, so a target still
  // pointing into the source would not match.
  EXPECT_EQ(r->target.get(), a->transform()->Find("Part")->gameObject()) << "references stay inside the clone";
  GameObject* b = Instantiate(a);
  // Cloning a live object starts from its current name, so the suffix is added a second time.
  EXPECT_EQ(b->name(), "TestThing (Clone) (Clone)");
  EXPECT_EQ(b->GetComponent<Recorder>()->target.get(), b->transform()->Find("Part")->gameObject());
  EXPECT_EQ(b->GetComponent<Recorder>()->label, "from-template");
}

}  // namespace
