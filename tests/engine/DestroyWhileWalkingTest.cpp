// Destroying objects while a destroy is under way: a callback that destroys other objects at
// once, a list of handles whose earlier entries take later ones with them. Every such case
// must end with each object destroyed exactly once and nothing touched after it is gone.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Counts OnDestroy calls by label. It lives outside the components because the tests read it after
// they are gone.
std::map<std::string, int> g_destroyed;

// Runs a hook from its OnDisable or OnDestroy.
class DestroyHook : public Component {
 public:
  std::string label;
  std::function<void()> onDisable;
  std::function<void()> onDestroy;
  std::function<void()> onPause;
  void OnDisable() override {
    // The function is moved into a local before it runs, so it and its captured handles stay alive
    // even if the call destroys this component. The other two callbacks do the same.
    if (auto f = std::move(onDisable)) f();
  }
  void OnApplicationPause(bool) override {
    if (auto f = std::move(onPause)) f();
  }
  void OnDestroy() override {
    // Counted before the hook runs, so the call is on record whatever the hook destroys. A second
    // OnDestroy on the same component would show as 2.
    ++g_destroyed[label];
    if (auto f = std::move(onDestroy)) f();
  }
};
ENGINE_REGISTER_COMPONENT(DestroyHook)

DestroyHook* Hooked(GameObject* go, const std::string& label) {
  auto* h = go->AddComponent<DestroyHook>();
  h->label = label;
  return h;
}

class DestroyWhileWalkingTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The map is global and would carry counts over from an earlier test.
    g_destroyed.clear();
  }
};

TEST_F(DestroyWhileWalkingTest, CallbacksThatDestroyAtOnceLeaveEveryObjectDestroyedOnce) {
  struct Case {
    // build only prepares: the destroy it hands back is run by the loop below, once all objects
    // and hooks are in place.
    const char* name;
    // Builds the objects in `scene`, sets the hooks, and returns what to destroy.
    std::function<void(Scene* scene, std::function<void()>& destroy)> build;
    // The complete set of labels expected in g_destroyed, each with a count of one.
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {"a root's OnDestroy takes another root of the unloading scene",
       [](Scene* scene, std::function<void()>& destroy) {
         GameObject* a = GameObject::Create("A");
         GameObject* b = GameObject::Create("B");
         Ref<GameObject> bRef(b);
         // The hook captures a handle, not the raw pointer, because b may already be gone when it
         // runs. Here b disappears while the unload of its scene is still under way.
         Hooked(a, "a")->onDestroy = [bRef] { Object::DestroyImmediate(bRef); };
         Hooked(b, "b");
         destroy = [scene] { SceneManager::UnloadSceneAsync(scene); };
       },
       {"a", "b"}},
      {"a parent's OnDestroy takes its own child",
       [](Scene*, std::function<void()>& destroy) {
         GameObject* parent = GameObject::Create("Parent");
         GameObject* child = GameObject::Create("Child", parent->transform());
         Ref<GameObject> childRef(child);
         // The child would go with its parent anyway, so it is reached twice: by this hook and by
         // the parent's own destroy.
         Hooked(parent, "parent")->onDestroy = [childRef] { Object::DestroyImmediate(childRef); };
         Hooked(child, "child");
         Ref<GameObject> parentRef(parent);
         destroy = [parentRef] { Object::DestroyImmediate(parentRef); };
       },
       {"parent", "child"}},
      {"a child's OnDisable takes the root being destroyed",
       [](Scene*, std::function<void()>& destroy) {
         GameObject* root = GameObject::Create("Root");
         GameObject* child = GameObject::Create("Child", root->transform());
         Ref<GameObject> rootRef(root);
         Hooked(root, "root");
         // The nested call asks for the very root whose destroy set off this OnDisable, so the
         // same destroy is entered a second time from inside.
         Hooked(child, "child")->onDisable = [rootRef] { Object::DestroyImmediate(rootRef); };
         destroy = [rootRef] { Object::DestroyImmediate(rootRef); };
       },
       {"root", "child"}},
      {"a component's OnDestroy takes the next component of its object",
       [](Scene*, std::function<void()>& destroy) {
         GameObject* go = GameObject::Create("Two");
         DestroyHook* first = Hooked(go, "first");
         DestroyHook* second = Hooked(go, "second");
         Ref<DestroyHook> secondRef(second);
         // This takes a single component, not the object, while the object's own destroy is still
         // dealing with its components.
         first->onDestroy = [secondRef] { Object::DestroyImmediate(secondRef); };
         Ref<GameObject> goRef(go);
         destroy = [goRef] { Object::DestroyImmediate(goRef); };
       },
       {"first", "second"}},
      {"a component's OnDisable destroys itself at once",
       [](Scene*, std::function<void()>& destroy) {
         GameObject* go = GameObject::Create("Self");
         DestroyHook* self = Hooked(go, "self");
         Ref<DestroyHook> selfRef(self);
         // Destroying the component triggers its OnDisable, which asks for the same destroy again
         // before the first has finished.
         self->onDisable = [selfRef] { Object::DestroyImmediate(selfRef); };
         destroy = [selfRef] { Object::DestroyImmediate(selfRef); };
       },
       {"self"}},
      {"a pause handler takes the next object's component at once",
       [](Scene*, std::function<void()>& destroy) {
         DestroyHook* first = Hooked(GameObject::Create("First"), "first");
         DestroyHook* second = Hooked(GameObject::Create("Second"), "second");
         Ref<DestroyHook> secondRef(second);
         first->onPause = [secondRef] { Object::DestroyImmediate(secondRef); };
         // This handler must not run, since first's handler has already destroyed its component.
         // If it did, the extra key would make the map's size 2 instead of 1 and fail the check
         // after the loop. "first" is missing from the labels because nothing destroys it.
         second->onPause = [] { ++g_destroyed["second paused after its destroy"]; };
         destroy = [] { Engine::SetApplicationPaused(true); };
       },
       {"second"}},
      {"a root's OnDestroy takes another root while the engine resets",
       [](Scene*, std::function<void()>& destroy) {
         GameObject* a = GameObject::Create("A");
         GameObject* b = GameObject::Create("B");
         Ref<GameObject> bRef(b);
         Hooked(a, "a")->onDestroy = [bRef] { Object::DestroyImmediate(bRef); };
         Hooked(b, "b");
         destroy = [] { Engine::Reset(); };
       },
       {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset destroys what the previous case left behind, such as "first" of the pause case, and
    // that runs OnDestroy hooks. The counts are therefore cleared after it, not before.
    Engine::Reset();
    g_destroyed.clear();
    Scene* scene = SceneManager::CreateScene("Walk");
    // Objects made by GameObject::Create are meant to land in this scene, which the unload case
    // then takes down.
    SceneManager::SetActiveScene(scene);
    std::function<void()> destroy;
    c.build(scene, destroy);
    destroy();
    // Gives the asynchronous unload time to finish before the counts are read.
    RunFrames(2);
    for (const std::string& label : c.labels) EXPECT_EQ(g_destroyed[label], 1) << label;
    // The loop above checks only the expected labels; comparing sizes also catches a key that no
    // label names.
    EXPECT_EQ(g_destroyed.size(), c.labels.size());
  }
}

TEST_F(DestroyWhileWalkingTest, HandlesOfObjectsAnEarlierDestroyTookAreSkipped) {
  GameObject* parent = GameObject::Create("Tagged");
  GameObject* child = GameObject::Create("TaggedChild", parent->transform());
  GameObject* grandchild = GameObject::Create("TaggedGrandchild", child->transform());
  Hooked(parent, "parent");
  Hooked(child, "child");
  Hooked(grandchild, "grandchild");
  // As a search lists them: parent first, then what the parent's destroy takes along.
  std::vector<Ref<GameObject>> found{parent, child, grandchild};
  // The first turn destroys all three objects, so the other two turns pass handles whose objects
  // are already gone.
  for (auto& r : found) Object::DestroyImmediate(r);
  for (auto& r : found) EXPECT_FALSE(r);
  // Comparing whole maps rules out both a repeated OnDestroy and a missed one.
  EXPECT_EQ(g_destroyed, (std::map<std::string, int>{{"parent", 1}, {"child", 1}, {"grandchild", 1}}));

  // Deferred destroys of gone handles are no-ops too.
  for (auto& r : found) Object::Destroy(r);
  // Destroy is deferred, so a frame has to pass before the count can show whether anything was
  // destroyed again.
  RunFrames(1);
  EXPECT_EQ(g_destroyed.size(), 3u);
}

}  // namespace
