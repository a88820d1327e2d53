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
  static bool Usable(Collider* c, int mask) {
    return ((static_cast<unsigned>(mask) >> c->gameObject()->layer()) & 1u) && !c->gameObject()->IsDestroyRequested();
  }
  static const Collider* Ray(Vector3 o, Vector3 d, float maxDistance, int mask, float* distance) {
    const Collider* best = nullptr;
    float bestDistance = 0;
    for (Collider* c : Physics::Colliders()) {
      if (!Usable(c, mask)) continue;
      RaycastHit hit;
      if (c->Raycast(engine::Ray(o, d), hit, maxDistance) && (!best || hit.distance < bestDistance)) {
        best = c;
        bestDistance = hit.distance;
      }
    }
    if (best) *distance = bestDistance;
    return best;
  }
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
      all.push_back(go);
    }
  }

  // Rays, sphere casts and overlaps from random places agree with the brute force.
  void ExpectQueriesAgree(unsigned seed, int queries) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-50, 50), dir(-1, 1), len(1, 120), rad(0.1f, 3);
    int hits = 0;
    for (int q = 0; q < queries; ++q) {
      const Vector3 o{pos(rng), pos(rng) * 0.3f, pos(rng)};
      Vector3 d{dir(rng), dir(rng) * 0.3f, dir(rng)};
      if (d.sqrMagnitude() < 1e-3f) d = {1, 0, 0};
      const float maxDistance = q % 5 == 0 ? Mathf::Infinity : len(rng);
      SCOPED_TRACE("query " + std::to_string(q));

      RaycastHit hit;
      float expected = 0;
      const Collider* want = BruteForce::Ray(o, d, maxDistance, Physics::AllLayers, &expected);
      const bool got = Physics::Raycast(o, d, hit, maxDistance, Physics::AllLayers);
      ASSERT_EQ(got, want != nullptr);
      if (got) {
        ++hits;
        EXPECT_EQ(hit.collider.get(), want);
        EXPECT_NEAR(hit.distance, expected, 1e-5f * std::max(1.0f, expected));  // its direction is normalised twice
      }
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
  ExpectQueriesAgree(4, 20);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-40, 40), grow(2, 12);
  for (Transform* g : groups) g->SetLocalPosition({pos(rng), 0, pos(rng)});
  for (size_t i = 0; i < all.size(); i += 5) {
    if (auto* s = all[i]->GetComponent<SphereCollider>()) s->radius = grow(rng);
    if (auto* b = all[i]->GetComponent<BoxCollider>()) b->size.y = grow(rng);
    if (auto* c = all[i]->GetComponent<CapsuleCollider>()) c->height *= 3.0f;
  }
  for (size_t i = 1; i < all.size(); i += 9) all[i]->transform()->SetParent(groups[i % groups.size()], false);
  for (size_t i = 2; i < all.size(); i += 11) all[i]->GetComponent<Collider>()->SetEnabled(false);
  for (size_t i = 3; i < all.size(); i += 13) Object::DestroyImmediate(all[i]);
  ExpectQueriesAgree(6, 100);
}

TEST_F(BroadPhaseTest, AGrownTriggerReachesAStillBodyAtTheNextStep) {
  GameObject* ring = GameObject::Create("Ring");
  auto* trigger = ring->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  GameObject* racer = GameObject::Create("Racer");
  racer->transform()->SetPosition({6, 0, 0});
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
  outerBody->isKinematic = true;
  RunFrames(1);
  EXPECT_EQ(heard->enters, 1) << "the part moves with the outer body";
  outerBody->SetEnabled(false);
  RunFrames(1);
  gate->transform()->SetPosition({0, 50, 0});
  RunFrames(1);
  gate->transform()->SetPosition({0, 0, 0});
  RunFrames(1);
  EXPECT_EQ(heard->enters, 1) << "without a body nothing meets a static trigger";
}

}  // namespace
