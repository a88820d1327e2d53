/*
 * Checks the spatial queries and the trigger step of Physics against slow reference answers worked
 * out collider by collider or pair by pair. Scatter fills the scene from a seeded generator, and
 * ExpectQueriesAgree puts the same random rays, sweeps and overlaps to Physics and to BruteForce.
 * One test queries the field, alters it and queries again, so an answer based on outdated shapes
 * shows up as a difference. Trigger calls are gathered through the global g_heard, set for the
 * length of one test, and compared as sorted strings with a list derived from two successive sets
 * of pairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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
namespace pd = engine::physics_detail;

namespace {

// The queries the slow way: every registered collider, in creation order, tested alone.
struct BruteForce {
  // The mask is shifted as unsigned so that a mask with the top bit set, such as ~4, shifts in
  // zeros. With ~4, a collider on layer 2 yields bit 0 and is skipped.
  static bool Usable(Collider* c, int mask) {
    return ((static_cast<unsigned>(mask) >> c->gameObject()->layer()) & 1u) && !c->gameObject()->IsDestroyRequested();
  }
  static const Collider* Ray(Vector3 o, Vector3 d, float maxDistance, int mask, float* distance) {
    const Collider* best = nullptr;
    float bestDistance = 0;
    for (Collider* c : Physics::Colliders()) {
      if (!Usable(c, mask)) continue;
      RaycastHit hit;
      // The strict comparison keeps the earlier collider in the list when two are hit at the same
      // distance.
      if (c->Raycast(engine::Ray(o, d), hit, maxDistance) && (!best || hit.distance < bestDistance)) {
        best = c;
        bestDistance = hit.distance;
      }
    }
    // On a miss the caller's value is left alone, so it may be read only after a non-null result.
    if (best) *distance = bestDistance;
    return best;
  }
  // Takes no mask, so it matches only a Physics::SphereCast made with AllLayers. The direction is
  // normalised here because callers pass vectors of random length.
  static const Collider* Sweep(Vector3 o, float radius, Vector3 d, float maxDistance, float* distance) {
    const Collider* best = nullptr;
    float bestDistance = 0;
    for (Collider* c : Physics::Colliders()) {
      pd::RayResult r;
      if (pd::SphereCast(c->WorldShape(), o, radius, d.normalized(), maxDistance, r) && (!best || r.distance < bestDistance)) {
        best = c;
        bestDistance = r.distance;
      }
    }
    if (best) *distance = bestDistance;
    return best;
  }
  static std::vector<Collider*> Overlap(Vector3 p, float radius) {
    std::vector<Collider*> out;
    for (Collider* c : Physics::Colliders())
      if (pd::OverlapSphere(c->WorldShape(), p, radius)) out.push_back(c);
    return out;
  }
};

class BroadPhaseTest : public testing_support::EngineFixture {
 protected:
  // A few hundred colliders of every kind, placed, turned and scaled at random, some under
  // moving parents.
  void Scatter(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-40, 40), angle(0, 360), scale(0.3f, 3), size(0.2f, 4);
    for (int i = 0; i < count; ++i) {
      // A parent is picked only from groups made earlier. For i = 0 the list is still empty, so c0
      // is a root; at i = 28 it holds c0, c7, c14 and c21, so c28 goes under c0 and then becomes a
      // group itself, which gives nested parents.
      Transform* parent = i % 4 == 0 && !groups.empty() ? groups[static_cast<size_t>(i) % groups.size()] : nullptr;
      GameObject* go = GameObject::Create("c" + std::to_string(i), parent);
      if (i % 7 == 0) groups.push_back(go->transform());
      go->transform()->SetLocalPosition({pos(rng), pos(rng) * 0.25f, pos(rng)});
      go->transform()->SetLocalEulerAngles({angle(rng), angle(rng), angle(rng)});
      go->transform()->SetLocalScale({scale(rng), scale(rng), scale(rng)});
      switch (i % 3) {
        case 0: go->AddComponent<SphereCollider>()->radius = size(rng) * 0.5f; break;
        case 1: go->AddComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)}; break;
        default: {
          auto* cap = go->AddComponent<CapsuleCollider>();
          cap->radius = size(rng) * 0.3f;
          cap->height = size(rng) * 2;
          cap->direction = i % 3;
        }
      }
      // With one Scatter per test, all[i] is the object named "c" + i and its collider kind
      // follows from i % 3; the strides in the tests below depend on that.
      all.push_back(go);
    }
  }

  // Rays, sphere casts and overlaps from random places agree with the brute force.
  void ExpectQueriesAgree(unsigned seed, int queries) {
    // The generator is separate from the one in Scatter, so the number of queries can change
    // without changing the field.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-50, 50), dir(-1, 1), len(1, 120), rad(0.1f, 3);
    int hits = 0;
    for (int q = 0; q < queries; ++q) {
      const Vector3 o{pos(rng), pos(rng) * 0.3f, pos(rng)};
      Vector3 d{dir(rng), dir(rng) * 0.3f, dir(rng)};
      // A nearly zero vector has no dependable direction once normalised, so the x axis stands in
      // for it.
      if (d.sqrMagnitude() < 1e-3f) d = {1, 0, 0};
      // Every fifth query has no length limit, which covers the infinite case as well as the
      // bounded ones.
      const float maxDistance = q % 5 == 0 ? Mathf::Infinity : len(rng);
      SCOPED_TRACE("query " + std::to_string(q));

      RaycastHit hit;
      float expected = 0;
      const Collider* want = BruteForce::Ray(o, d, maxDistance, Physics::AllLayers, &expected);
      const bool got = Physics::Raycast(o, d, hit, maxDistance, Physics::AllLayers);
      // A fatal failure leaves this helper only, not the calling test; it is fatal because the
      // lines below read `hit`, which means something only when both sides agree.
      ASSERT_EQ(got, want != nullptr);
      if (got) {
        ++hits;
        EXPECT_EQ(hit.collider.get(), want);
        // The tolerance grows with distance: 1e-5 up to a distance of 1, and 6e-4 at 60.
        EXPECT_NEAR(hit.distance, expected, 1e-5f * std::max(1.0f, expected));  // its direction is normalised twice
      }
      // Only the number of hits is compared here, not their order or identity.
      EXPECT_EQ(Physics::RaycastAll(o, d, maxDistance, Physics::AllLayers).size(),
                static_cast<size_t>(std::count_if(Physics::Colliders().begin(), Physics::Colliders().end(), [&](Collider* c) {
                  RaycastHit h;
                  return c->Raycast(engine::Ray(o, d), h, maxDistance);
                })));

      const float r = rad(rng);
      const Collider* wantSweep = BruteForce::Sweep(o, r, d, maxDistance, &expected);
      const bool gotSweep = Physics::SphereCast(o, r, d, hit, maxDistance, Physics::AllLayers);
      ASSERT_EQ(gotSweep, wantSweep != nullptr);
      if (gotSweep) {
        EXPECT_EQ(hit.collider.get(), wantSweep);
        EXPECT_FLOAT_EQ(hit.distance, expected);
      }

      // Vectors are compared element by element, so OverlapSphere must also return its colliders
      // in the order of Physics::Colliders().
      EXPECT_EQ(Physics::OverlapSphere(o, r * 3), BruteForce::Overlap(o, r * 3));
      EXPECT_EQ(Physics::CheckSphere(o, r * 3, Physics::AllLayers), !BruteForce::Overlap(o, r * 3).empty());
    }
    EXPECT_GT(hits, queries / 10) << "the field is dense enough for the comparison to mean something";
  }

  std::vector<GameObject*> all;
  std::vector<Transform*> groups;
};

TEST_F(BroadPhaseTest, QueriesFindWhatTestingEveryColliderFinds) {
  Scatter(300, 1);
  ExpectQueriesAgree(2, 200);
}

// Everything that changes a shape after the tree was built reaches the queries at once:
// moved parents, assigned fields (whole or one axis), reparenting, disabling, destroying.
TEST_F(BroadPhaseTest, ChangesAfterTheTreeWasBuiltReachTheNextQuery) {
  Scatter(200, 3);
  // These queries come before the changes on purpose: without them the first query would follow
  // the edits, and nothing would show that later changes are picked up.
  ExpectQueriesAgree(4, 20);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-40, 40), grow(2, 12);
  // Only the groups' transforms are written; the colliders beneath them must follow although their
  // own transforms are untouched.
  for (Transform* g : groups) g->SetLocalPosition({pos(rng), 0, pos(rng)});
  // A stride of 5 goes through all three kinds: c0 is a sphere, c5 a capsule, c10 a box. Each
  // object has one collider, so just one of the three branches applies.
  for (size_t i = 0; i < all.size(); i += 5) {
    if (auto* s = all[i]->GetComponent<SphereCollider>()) s->radius = grow(rng);
    if (auto* b = all[i]->GetComponent<BoxCollider>()) b->size.y = grow(rng);
    if (auto* c = all[i]->GetComponent<CapsuleCollider>()) c->height *= 3.0f;
  }
  for (size_t i = 1; i < all.size(); i += 9) all[i]->transform()->SetParent(groups[i % groups.size()], false);
  for (size_t i = 2; i < all.size(); i += 11) all[i]->GetComponent<Collider>()->SetEnabled(false);
  // Destruction comes last because `all` and `groups` keep their pointers; nothing below may read
  // either list.
  for (size_t i = 3; i < all.size(); i += 13) Object::DestroyImmediate(all[i]);
  ExpectQueriesAgree(6, 100);
}

TEST_F(BroadPhaseTest, AGrownTriggerReachesAStillBodyAtTheNextStep) {
  GameObject* ring = GameObject::Create("Ring");
  auto* trigger = ring->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  GameObject* racer = GameObject::Create("Racer");
  racer->transform()->SetPosition({6, 0, 0});
  // Being kinematic keeps the racer at x = 6, so the trigger's growth is the only change that can
  // start a contact. Radius 6 about the origin reaches the centre of the racer's sphere.
  racer->AddComponent<Rigidbody>()->isKinematic = true;
  racer->AddComponent<SphereCollider>();
  struct Count : Component {
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
  };
  auto* count = racer->AddComponent<Count>();
  RunFrames(3);
  EXPECT_EQ(count->enters, 0);
  trigger->radius = 6;  // far beyond what the tree holds for it
  RunFrames(1);
  EXPECT_EQ(count->enters, 1);
}

// A collider moves with the nearest body on its object or above; when that one is disabled
// it moves with none, and once it is gone the next one up takes over.
TEST_F(BroadPhaseTest, TheNearestBodyAboveCarriesTheCollider) {
  GameObject* outer = GameObject::Create("Outer");
  auto* outerBody = outer->AddComponent<Rigidbody>();
  GameObject* inner = GameObject::Create("Inner", outer->transform());
  GameObject* part = GameObject::Create("Part", inner->transform());
  auto* c = part->AddComponent<BoxCollider>();
  EXPECT_EQ(c->attachedRigidbody(), outerBody);

  auto* innerBody = inner->AddComponent<Rigidbody>();
  EXPECT_EQ(c->attachedRigidbody(), innerBody);
  innerBody->SetEnabled(false);
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  Object::DestroyImmediate(innerBody);
  EXPECT_EQ(c->attachedRigidbody(), outerBody);

  part->transform()->SetParent(nullptr);
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  part->transform()->SetParent(outer->transform());
  EXPECT_EQ(c->attachedRigidbody(), outerBody);
  // Switching the whole branch off and on must lead back to the same body.
  outer->SetActive(false);
  outer->SetActive(true);
  EXPECT_EQ(c->attachedRigidbody(), outerBody);

  // The same rules decide which pairs the trigger step meets.
  GameObject* gate = GameObject::Create("Gate");
  gate->AddComponent<BoxCollider>()->isTrigger = true;
  struct Count : Component {
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
  };
  auto* heard = gate->AddComponent<Count>();
  // Keeps the outer body at the origin, where the part overlaps the gate; under simulation it
  // could drift away before the check.
  outerBody->isKinematic = true;
  RunFrames(1);
  EXPECT_EQ(heard->enters, 1) << "the part moves with the outer body";
  outerBody->SetEnabled(false);
  RunFrames(1);
  // The gate leaves for a full frame and then returns, so a pair still being tested would raise a
  // second Enter and the count would become 2.
  gate->transform()->SetPosition({0, 50, 0});
  RunFrames(1);
  gate->transform()->SetPosition({0, 0, 0});
  RunFrames(1);
  EXPECT_EQ(heard->enters, 1) << "without a body nothing meets a static trigger";
}


// Writes "<object>.<Call>(<other collider's object>)" into the field's list.
std::vector<std::string>* g_heard = nullptr;
// Does nothing while g_heard is null, so a call raised outside the recording test has no list to
// write to.
class Listener : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }
  void Note(const char* what, Collider& other) {
    if (g_heard) g_heard->push_back(gameObject()->name() + "." + what + "(" + other.gameObject()->name() + ")");
  }
};

// The trigger step against the slow way, every pair tested: a field of triggers and solids,
// on bodies (their own or a parent's) or on none, listened to on either side or not, on
// layers of which one pair is ruled out, over steps in which bodies move, stop and start.
TEST_F(BroadPhaseTest, TriggerContactsAreWhatTestingEveryPairFinds) {
  std::vector<std::string> heard;
  g_heard = &heard;
  // Declared after `heard`, so it is destroyed first and the global never points to a dead vector,
  // even on an early return.
  struct Reset {
    ~Reset() { g_heard = nullptr; }
  } reset;
  Physics::IgnoreLayerCollision(8, 9);
  Scatter(200, 13);  // still colliders, which the queries at the end need around the bodies
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-12, 12), size(0.5f, 3);
  std::uniform_int_distribution<int> pick(0, 99);
  std::vector<Rigidbody*> bodies;
  std::vector<Transform*> movers;
  for (int i = 0; i < 150; ++i) {
    const std::string name = "c" + std::to_string(i);
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({pos(rng), pos(rng), pos(rng)});
    // One roll settles the layout: below 10 the body listens and its collider sits on a child; 10
    // to 19 the same without that listener; 20 to 54 body and collider share an object; from 55
    // there is no body. The body's listener is added only where the holder is a child, so no
    // object gets two.
    const int roll = pick(rng);
    GameObject* holder = go;
    if (roll < 55) {
      auto* rb = go->AddComponent<Rigidbody>();
      rb->isKinematic = true;
      rb->useGravity = false;
      bodies.push_back(rb);
      movers.push_back(go->transform());
      if (roll < 20) holder = GameObject::Create(name + "h", go->transform());  // the collider below its body
      if (roll < 10) go->AddComponent<Listener>();
    }
    if (i % 2 == 0) holder->AddComponent<SphereCollider>()->radius = size(rng);
    else holder->AddComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
    holder->GetComponent<Collider>()->isTrigger = pick(rng) < 60;
    if (pick(rng) < 30) holder->AddComponent<Listener>();
    const int layer = pick(rng) % 3;
    // Gives layers 0, 8 and 9; contacts between 8 and 9 are the ones ruled out above.
    holder->SetLayer(layer == 0 ? 0 : 7 + layer);
  }

  // A contact: the two colliders and who hears each side (an exit is heard by the side the
  // contact was made with, though its body may have stopped since).
  struct Pair {
    Collider* a{};
    Collider* b{};
    std::vector<GameObject*> sideA, sideB;
    // Equality ignores the sides, so a contact whose body was switched off still counts as the
    // same one. The search also needs a and b in the same order each time, which the i < j loops
    // provide.
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  auto sideOf = [](Collider* c) {
    std::vector<GameObject*> side{c->gameObject()};
    // The body's object is added only when it differs from the collider's; otherwise one listener
    // would be expected to hear the call twice.
    if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject()) side.push_back(rb->gameObject());
    return side;
  };
  auto pairs = [&] {
    std::vector<Pair> out;
    const auto& all = Physics::Colliders();
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        Collider* a = all[i];
        Collider* b = all[j];
        Rigidbody* ra = a->attachedRigidbody();
        Rigidbody* rb = b->attachedRigidbody();
        // A contact needs a body on at least one side, two different bodies if both have one, and
        // at least one trigger.
        if ((!ra && !rb) || ra == rb || (!a->isTrigger && !b->isTrigger)) continue;
        if (Physics::GetIgnoreLayerCollision(a->gameObject()->layer(), b->gameObject()->layer())) continue;
        if (!pd::Overlap(a->WorldShape(), b->WorldShape())) continue;
        out.push_back({a, b, sideOf(a), sideOf(b)});
      }
    return out;
  };
  // Also sorts `heard` in place, so it must run before the two lists are compared. Order within a
  // step is not checked, but repeated strings still count.
  auto expect = [&](const std::vector<Pair>& before, const std::vector<Pair>& now) {
    std::vector<std::string> want;
    auto raise = [&](const Pair& p, const char* call) {
      for (GameObject* go : p.sideA)
        if (go->GetComponent<Listener>()) want.push_back(go->name() + "." + call + "(" + p.b->gameObject()->name() + ")");
      for (GameObject* go : p.sideB)
        if (go->GetComponent<Listener>()) want.push_back(go->name() + "." + call + "(" + p.a->gameObject()->name() + ")");
    };
    auto has = [](const auto& list, const auto& p) { return std::find(list.begin(), list.end(), p) != list.end(); };
    for (const auto& p : before)
      if (!has(now, p)) raise(p, "Exit");
    for (const auto& p : now) raise(p, has(before, p) ? "Stay" : "Enter");
    std::sort(want.begin(), want.end());
    std::sort(heard.begin(), heard.end());
    return want;
  };

  // Empty at the start, so every contact of the first step is expected as Enter.
  std::vector<Pair> before;
  size_t heardAtAll = 0;
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    heard.clear();
    RunFrames(1);
    // Taken after the frame and before the moves below, so it describes the positions the step
    // worked with.
    auto now = pairs();
    const auto want = expect(before, now);
    EXPECT_EQ(heard, want);
    heardAtAll += heard.size();
    before = now;
    // Some bodies move, one in ten stops or starts moving with its body.
    for (Transform* t : movers)
      if (pick(rng) < 40) t->SetPosition(t->position() + Vector3{pos(rng), pos(rng), pos(rng)} * 0.2f);
    // Switching a body off can end a contact without movement: if the other collider has no body
    // either, the next step expects an Exit.
    for (Rigidbody* rb : bodies)
      if (pick(rng) < 10) rb->SetEnabled(!rb->enabled());
  }
  EXPECT_GT(heardAtAll, 100u) << "the field is crowded enough for the comparison to mean something";
  // The queries see the colliders of both kinds.
  ExpectQueriesAgree(12, 100);
}

}  // namespace
