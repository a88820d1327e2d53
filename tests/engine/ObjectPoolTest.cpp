/*
 * Takes copies of a small box template from a pool, releases them, runs frames, and checks what
 * old handles and component callbacks make of it. Release only marks a copy as on its way out; the
 * frame that follows hands it back to the pool, so the tests run a frame before they look or take
 * again. Callbacks go to one shared log, which Calls() hands over and empties, so each comparison
 * covers just the stretch since the last. Copies that can't be kept, and objects from no pool, are
 * destroyed instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Notes its whole life in the log, so that a reused copy can be compared with a new one callback
// by callback.
class PoolProbe : public Component {
 public:
  std::string label = "p";
  // Reads the label from the template. It has to be there before Awake, as the expected lists
  // already begin with "box.Awake" and not "p.Awake".
  void Fields(Archive& ar) override { ar("label", label); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnTriggerEnter(Collider& other) override { Note("Enter(" + other.gameObject()->name() + ")"); }
  void Note(const std::string& what) { g_calls.push_back(label + "." + what); }
};
ENGINE_REGISTER_COMPONENT(PoolProbe)

// A box with a trigger and two children, one with a probe of its own.
nlohmann::json BoxTemplate() {
  // The box and its child "Look" each have a probe, so the lists also show that the parent comes
  // before the child. "Glow" starts switched off and has no component, which lets the tests turn
  // it on or add to it as a change to the copy.
  return nlohmann::json::parse(R"({
    "name": "PF_PoolBox",
    "scale": [2, 2, 2],
    "components": [ { "type": "PoolProbe", "label": "box" }, { "type": "SphereCollider", "isTrigger": true, "radius": 1 } ],
    "children": [
      { "name": "Look", "position": [0, 1, 0], "components": [ { "type": "PoolProbe", "label": "look" } ] },
      { "name": "Glow", "active": false }
    ]
  })");
}

class ObjectPoolTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_calls.clear();
  }
  // Returns the log and leaves it empty. Called without using the result, it simply throws away
  // what has gathered so far.
  std::vector<std::string> Calls() { return std::exchange(g_calls, {}); }
  // The body runs after all members are built, so "prefab" can be used here although it is
  // declared below.
  ObjectPoolTest() { prefab.SetName("PF_PoolBox"); }
  // The pools keep this template's address. As a member of the fixture it outlives those made
  // inside a test.
  Prefab prefab{BoxTemplate(), "templates/PF_PoolBox"};
};

TEST_F(ObjectPoolTest, AReusedCopyIsANewObjectToEveryOldHandle) {
  ObjectPool pool(&prefab);
  GameObject* box = pool.Take({1, 2, 3}, Quaternion::identity());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name(), "PF_PoolBox (Clone)");
  Ref<GameObject> oldBox(box);
  // With the object, a component and a child's transform there is one handle of each sort, as each
  // of them must go empty by itself.
  Ref<PoolProbe> oldProbe(box->GetComponent<PoolProbe>());
  Ref<Transform> oldLook(box->transform()->Find("Look"));
  RunFrames(1);

  ObjectPool::Release(box);
  // Until the end of the frame the box is there, on its way out, as a destroyed one would be.
  EXPECT_TRUE(oldBox);
  // The handle still holds, but the request already shows, so code that asks can tell that the box
  // is leaving.
  EXPECT_TRUE(box->IsDestroyRequested());
  ObjectPool::Release(box);  // a second release in the frame changes nothing
  RunFrames(1);
  EXPECT_FALSE(oldBox);
  EXPECT_FALSE(oldProbe);
  EXPECT_FALSE(oldLook);
  EXPECT_EQ(pool.keptCount(), 1u);
  EXPECT_EQ(GameObject::Find("PF_PoolBox (Clone)"), nullptr) << "a kept copy is in no scene";

  GameObject* again = pool.Take({4, 5, 6}, Quaternion::identity());
  // The very same memory comes back, so a handle that compared only addresses would wrongly come
  // alive again.
  EXPECT_EQ(again, box) << "the kept copy is used again";
  EXPECT_FALSE(oldBox) << "an old handle stays empty on the reused copy";
  EXPECT_FALSE(oldProbe);
  Ref<GameObject> newBox(again);
  EXPECT_TRUE(newBox);
  EXPECT_FALSE(again->IsDestroyRequested());
  EXPECT_EQ(GameObject::Find("PF_PoolBox (Clone)"), again);
  EXPECT_EQ(again->transform()->position(), Vector3(4, 5, 6));
  // The one kept copy is out once more, so nothing is left in the pool.
  EXPECT_EQ(pool.keptCount(), 0u);
}

TEST_F(ObjectPoolTest, AReusedCopyComesBackAsANewCopyWould) {
  ObjectPool pool(&prefab);
  GameObject* box = pool.Take({}, Quaternion::identity());
  RunFrames(1);
  // Take itself brings Awake and OnEnable for the whole tree, while Start and Update wait for the
  // frame.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"box.Awake", "box.OnEnable", "look.Awake", "look.OnEnable", "box.Start",
                                               "look.Start", "box.Update", "look.Update"}));
  // Its life changes it: a child moved and switched off, another switched on, a component off.
  Transform* look = box->transform()->Find("Look");
  look->SetLocalPosition({9, 9, 9});
  look->gameObject()->SetActive(false);
  box->transform()->Find("Glow")->gameObject()->SetActive(true);
  box->transform()->SetLocalScale({5, 5, 5});
  box->GetComponent<PoolProbe>()->SetEnabled(false);
  // Made after the box: it comes first once the box is made again.
  GameObject::Create("Later")->AddComponent<PoolProbe>()->label = "later";
  // Drops the calls the changes above set off, among them the OnDisable of the box and of "Look".
  Calls();

  ObjectPool::Release(box);
  RunFrames(1);
  // Both probes of the copy were already off and had heard their OnDisable, so the release adds
  // nothing. Only the object made later is heard.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"later.Start", "later.Update"}))
      << "a released copy hears OnDisable from its enabled components only, and no OnDestroy";

  GameObject* again = pool.Take({}, Quaternion::identity());
  ASSERT_EQ(again, box);
  // Awake and OnEnable come again, also for the two probes that were off when the copy was
  // released.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"box.Awake", "box.OnEnable", "look.Awake", "look.OnEnable"}));
  // These checks take back the changes one by one: the scale from 5 to the template's 2, "Look"
  // from (9, 9, 9) to (0, 1, 0) and on again, "Glow" off, and the box's probe enabled.
  EXPECT_EQ(again->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(again->transform()->Find("Look")->localPosition(), Vector3(0, 1, 0));
  EXPECT_TRUE(again->transform()->Find("Look")->gameObject()->activeSelf());
  EXPECT_FALSE(again->transform()->Find("Glow")->gameObject()->activeSelf());
  EXPECT_TRUE(again->GetComponent<PoolProbe>()->enabled());
  RunFrames(1);
  // Start comes a second time for the reused probes. Their updates now follow "later", because the
  // copy counts as made after it.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"box.Start", "look.Start", "later.Update", "box.Update", "look.Update"}));

  // Released while its components are live: each enabled one hears OnDisable.
  ObjectPool::Release(again);
  RunFrames(1);
  // The children of an object on its way out still run their frame, as under Destroy.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"later.Update", "look.Update", "box.OnDisable", "look.OnDisable"}));
}

TEST_F(ObjectPoolTest, AReusedTriggerIsMetAgainWhereItNowStands) {
  ObjectPool pool(&prefab);
  GameObject* ball = GameObject::Create("Ball");
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* body = ball->AddComponent<Rigidbody>();
  // Kinematic and without gravity, the ball stays where it is put, so a meeting depends only on
  // the places the test chooses.
  body->isKinematic = true;
  body->useGravity = false;
  GameObject* box = pool.Take({}, Quaternion::identity());
  RunFrames(2);
  // Two frames with the ball inside give one Enter, not one for each frame.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "box.Enter(Ball)"), 1);

  ObjectPool::Release(box);
  RunFrames(2);
  // Clears the first meeting from the log, so that the count of 1 below can come only from the
  // second.
  Calls();
  // The ball moves away from the old place before the box is taken there too. A collider left
  // behind at the origin would not meet it.
  ball->transform()->SetPosition({20, 0, 0});
  ASSERT_EQ(pool.Take({20, 0, 0}, Quaternion::identity()), box);
  RunFrames(2);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "box.Enter(Ball)"), 1) << "the collider is back in the world, at its new place";
}

TEST_F(ObjectPoolTest, WhatCannotBeKeptIsDestroyed) {
  // Held by pointer so that the test can end the pool while one of its copies is still out.
  auto pool = std::make_unique<ObjectPool>(&prefab);
  // Changed in its life (a component added): not the template's shape any more.
  GameObject* changed = pool->Take({}, Quaternion::identity());
  changed->transform()->Find("Glow")->gameObject()->AddComponent<PoolProbe>()->label = "extra";
  // Destroyed rather than released.
  GameObject* destroyed = pool->Take({}, Quaternion::identity());
  // Released as it should be, then kept.
  GameObject* kept = pool->Take({}, Quaternion::identity());
  // From no pool: Release destroys it.
  GameObject* plain = GameObject::Create("Plain");
  plain->AddComponent<PoolProbe>()->label = "plain";
  // The handles are made before anything is released, so each of them has to go empty in the frame
  // below, whether its object is destroyed or kept.
  Ref<GameObject> changedRef(changed), destroyedRef(destroyed), keptRef(kept), plainRef(plain);
  RunFrames(1);
  Calls();

  ObjectPool::Release(changed);
  Object::Destroy(destroyed);
  ObjectPool::Release(kept);
  ObjectPool::Release(plain);
  RunFrames(1);
  EXPECT_FALSE(changedRef);
  EXPECT_FALSE(destroyedRef);
  EXPECT_FALSE(keptRef);
  EXPECT_FALSE(plainRef);
  // Of the three copies only the unchanged, released one went back to the pool.
  EXPECT_EQ(pool->keptCount(), 1u);
  const auto calls = Calls();
  // Three box probes were alive and two are destroyed. The kept one must not add a third call.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "box.OnDestroy"), 2) << "the changed and the destroyed copy";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "plain.OnDestroy"), 1);

  // A copy out when its pool goes is released as any other object: destroyed.
  GameObject* out = pool->Take({}, Quaternion::identity());
  ASSERT_EQ(out, kept);
  Ref<GameObject> outRef(out);
  // The single kept copy is out already, so this take has to make a new one.
  GameObject* spare = pool->Take({}, Quaternion::identity());
  ObjectPool::Release(spare);
  RunFrames(1);
  ASSERT_EQ(pool->keptCount(), 1u);
  // Made after the copy went back, as an earlier handle would be empty from the release alone.
  // This one can go empty only when the kept copy itself is destroyed.
  Ref<GameObject> spareRef(spare);
  pool.reset();
  RunFrames(1);
  EXPECT_FALSE(spareRef) << "a kept copy goes with its pool";
  // The end of the pool doesn't touch a copy that is in use. It lives on until it is released.
  EXPECT_TRUE(outRef);
  ObjectPool::Release(out);
  RunFrames(1);
  EXPECT_FALSE(outRef);
}

}  // namespace
