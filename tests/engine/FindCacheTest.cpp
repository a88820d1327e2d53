// FindObjectOfType remembers its answers: whatever happens to the scenes, it answers as a walk
// over them would (FindObjectsOfType walks every time, in the same order).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Polymorphic but not a Component, so looking it up tests a type that only some components happen
// to have as a second base.
class Marker {
 public:
  virtual ~Marker() = default;
};
// A lookup for the base must also answer with the derived manager, while one for the derived type
// must pass over a plain manager. NeverMade is added to no object, so its answer has to stay null
// through every change.
class FindProbeManager : public Component {};
class FindProbeRaceManager : public FindProbeManager, public Marker {};
class FindProbeShot : public Component {};
class NeverMade : public Component {};
// Registered under their names because the template in the random test asks for them by "type".
// The other two are not named in any document.
ENGINE_REGISTER_COMPONENT(FindProbeManager)
ENGINE_REGISTER_COMPONENT(FindProbeShot)
using Manager = FindProbeManager;
using RaceManager = FindProbeRaceManager;
using Shot = FindProbeShot;

class FindCacheTest : public testing_support::EngineFixture {};

// The walk's answer, asked without the remembered one.
template <class T>
T* Walked(bool includeInactive) {
  // The walk lists its finds in order, so its first entry is what a single lookup has to return,
  // and an empty list stands for null.
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

// Compares both kinds of lookup, with and without inactive objects, since their answers can differ
// and each has to be right by itself. The assertions return from this function only, so a caller
// that should stop must ask HasFatalFailure.
template <class T>
void ExpectSameAsWalk(const std::string& after) {
  for (bool inactive : {false, true}) {
    // Asked twice: the second answer is the remembered one.
    T* first = FindObjectOfType<T>(inactive);
    T* again = FindObjectOfType<T>(inactive);
    T* walked = Walked<T>(inactive);
    ASSERT_EQ(first, walked) << after << (inactive ? " (with inactive objects)" : "");
    ASSERT_EQ(again, walked) << after << (inactive ? " (with inactive objects)" : "");
  }
}

// Covers a base class, a class derived from it, a second base that is no component, an unrelated
// component and a type with no instance.
void ExpectAllSameAsWalk(const std::string& after) {
  ExpectSameAsWalk<Manager>(after);
  ExpectSameAsWalk<RaceManager>(after);
  ExpectSameAsWalk<Marker>(after);
  ExpectSameAsWalk<Shot>(after);
  ExpectSameAsWalk<NeverMade>(after);
}

// Asks after each change, so that an answer is already remembered when the next change makes it
// wrong. Null answers count too: they must give way once a fitting component appears.
TEST_F(FindCacheTest, NeverAnswersWithADestroyedOrInactiveObjectAndFindsANewOne) {
  GameObject* a = GameObject::Create("a");
  auto* first = a->AddComponent<RaceManager>();
  EXPECT_EQ(FindObjectOfType<Manager>(), first);
  EXPECT_EQ(FindObjectOfType<Marker>(), first);
  EXPECT_EQ(FindObjectOfType<Shot>(), nullptr);

  // Handed to Destroy: no longer an answer, even before the end of the frame.
  Object::Destroy(first);
  EXPECT_EQ(FindObjectOfType<Manager>(), nullptr);
  RunFrames(1);
  EXPECT_EQ(FindObjectOfType<Manager>(), nullptr);

  // A new one is found, in a new object and in one below an inactive parent once it wakes.
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  // The child's own flag is on, but its parent is off. The plain lookup must therefore miss it,
  // and the one that includes inactive objects must find it.
  GameObject* child = GameObject::Create("child", parent->transform());
  auto* second = child->AddComponent<RaceManager>();
  EXPECT_EQ(FindObjectOfType<Manager>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Manager>(true), second);
  parent->SetActive(true);
  EXPECT_EQ(FindObjectOfType<Manager>(), second);
  // Made earlier in the walk's order, a later one takes over.
  GameObject* earlier = GameObject::Create("earlier");
  // Moves the new root in front of "parent", so a walk meets its manager before the one in the
  // child.
  earlier->transform()->SetAsFirstSibling();
  auto* third = earlier->AddComponent<Manager>();
  EXPECT_EQ(FindObjectOfType<Manager>(), third);
  // The newcomer is a plain Manager, so the answer for the derived type stays as it was.
  EXPECT_EQ(FindObjectOfType<RaceManager>(), second);
  // Only the parent's flag changes here, not the child or its component, and still the remembered
  // answer for the component below has to go.
  parent->SetActive(false);
  EXPECT_EQ(FindObjectOfType<RaceManager>(), nullptr);
  Object::DestroyImmediate(earlier);
  EXPECT_EQ(FindObjectOfType<Manager>(), nullptr);
  // The component was switched off with its parent and not destroyed, so the wider lookup still
  // has it.
  EXPECT_EQ(FindObjectOfType<Manager>(true), second);

  // A reset forgets everything.
  Engine::Reset();
  // Asked with inactive objects included, so that a leftover which is merely switched off would
  // show as well.
  EXPECT_EQ(FindObjectOfType<Manager>(true), nullptr);
  auto* fourth = GameObject::Create("again")->AddComponent<Manager>();
  EXPECT_EQ(FindObjectOfType<Manager>(), fourth);
}

TEST_F(FindCacheTest, EachWorldHasItsOwnAnswers) {
  auto* here = GameObject::Create("here")->AddComponent<Manager>();
  EXPECT_EQ(FindObjectOfType<Manager>(), here);
  Manager* there = nullptr;
  {
    // Declared before the scope, so at the end of the block the scope ends first and the world is
    // destroyed when it is no longer the current one.
    World other("other");
    WorldScope in(other);
    EXPECT_EQ(FindObjectOfType<Manager>(), nullptr);
    there = GameObject::Create("there")->AddComponent<Manager>();
    EXPECT_EQ(FindObjectOfType<Manager>(), there);
  }
  // The answer remembered in the other world must not leak into this one, nor may that world's end
  // disturb this one's own answer.
  EXPECT_EQ(FindObjectOfType<Manager>(), here);
  World third("third");
  WorldScope in(third);
  EXPECT_EQ(FindObjectOfType<Manager>(), nullptr);
}

// Random changes of every kind the walk depends on, each followed by the same answer from the
// remembered lookups as from a walk.
TEST_F(FindCacheTest, AnswersAsAWalkWouldThroughRandomChanges) {
  // A fixed seed makes the run repeat the same choices, so the step number in a failure message
  // leads back to the same state.
  std::mt19937 rng(20261228);
  // Gives 0 to n - 1, so pick(3) is 0, 1 or 2. n must be above zero, which is why the callers
  // check for empty lists first.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Held as Refs because many steps destroy objects, some of them only at the end of a frame. An
  // entry whose object has gone reads as null and is left out by live().
  std::vector<Ref<GameObject>> objects;
  auto live = [&]() {
    std::vector<GameObject*> out;
    for (auto& r : objects)
      if (GameObject* go = r.get()) out.push_back(go);
    return out;
  };
  // The shot sits on the root and a manager on its child, so one take or release changes the
  // answers for two types at once.
  Prefab shotTemplate{nlohmann::json::parse(R"({
    "name": "PF_FindShot",
    "components": [ { "type": "FindProbeShot" } ],
    "children": [ { "name": "Inner", "components": [ { "type": "FindProbeManager" } ] } ]
  })"),
                      "templates/PF_FindShot"};
  // Keeps the template's address, so it stands after the template and is destroyed before it.
  ObjectPool pool(&shotTemplate);
  Scene* extra = nullptr;

  // The order must match the case numbers below, 0 to 15, because kinds[kind] names the step in a
  // failure message. A kind added here needs a case there.
  const char* kinds[] = {"create",     "create child", "add component",  "destroy component", "destroy now",
                         "destroy",    "toggle active", "reparent",      "to first sibling",  "end of frame",
                         "take shot",  "release shot", "extra scene",   "move to extra",     "unload extra",
                         "remove component now"};
  for (int step = 0; step < 600; ++step) {
    const int kind = pick(static_cast<int>(std::size(kinds)));
    std::vector<GameObject*> now = live();
    // Null when nothing is alive, so every case that uses it checks it first.
    GameObject* some = now.empty() ? nullptr : now[static_cast<size_t>(pick(static_cast<int>(now.size())))];
    switch (kind) {
      case 0: objects.emplace_back(GameObject::Create("o" + std::to_string(step))); break;
      case 1:
        if (some) objects.emplace_back(GameObject::Create("c" + std::to_string(step), some->transform()));
        break;
      case 2:
        if (some) {
          switch (pick(3)) {
            case 0: some->AddComponent<Manager>(); break;
            case 1: some->AddComponent<RaceManager>(); break;
            default: some->AddComponent<Shot>(); break;
          }
        }
        break;
      case 3:
        if (some && !some->components().empty())
          Object::Destroy(some->components()[static_cast<size_t>(pick(static_cast<int>(some->components().size())))].get());
        break;
      case 4:
        if (some) Object::DestroyImmediate(some);
        break;
      case 5:
        if (some) Object::Destroy(some);
        break;
      case 6:
        if (some) some->SetActive(!some->activeSelf());
        break;
      case 7:
        if (some && now.size() > 1) {
          GameObject* to = now[static_cast<size_t>(pick(static_cast<int>(now.size())))];
          // When pick(4) gives 0 the object becomes a root; otherwise it goes below the second one
          // picked.
          some->transform()->SetParent(pick(4) == 0 ? nullptr : to->transform());
        }
        break;
      case 8:
        if (some) some->transform()->SetAsFirstSibling();
        break;
      case 9: RunFrames(1); break;
      case 10: objects.emplace_back(pool.Take(Vector3{}, Quaternion::identity())); break;
      case 11:
        // Releases the whole tree from its root, whichever object was picked. That root need not
        // have come from the pool.
        if (some) ObjectPool::Release(some->transform()->root()->gameObject());
        break;
      case 12:
        // One extra scene at a time, with the step in its name so that a later one is called
        // something else.
        if (!extra) extra = SceneManager::CreateScene("extra" + std::to_string(step));
        break;
      case 13:
        // Only an object without a parent is moved, and it takes what is below it along.
        if (extra && some && !some->transform()->parent()) SceneManager::MoveGameObjectToScene(some, extra);
        break;
      case 14:
        if (extra) {
          SceneManager::UnloadSceneAsync(extra);
          // The unload is asynchronous, so frames are run to let it finish before the pointer is
          // dropped.
          RunFrames(2);
          extra = nullptr;
        }
        break;
      case 15:
        if (some && !some->components().empty()) Object::DestroyImmediate(some->components().back().get());
        break;
    }
    ExpectAllSameAsWalk("after step " + std::to_string(step) + " (" + kinds[kind] + ")");
    // The assertions returned only from the helpers. Stopping here keeps the first wrong step from
    // being buried under those that follow from it.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
