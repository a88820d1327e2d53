// Parent and scale constraints: weighted sources with offsets, the blend from rest, switching
// off, and applying after every other LateUpdate of the frame.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/animation/Constraints.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Moves its object in LateUpdate, as a late-moving source would; created after the follower,
// so without the constraints' late order the follower would lag one frame.
struct LateMover : engine::Component {
  Vector3 to;
  void LateUpdate() override { transform()->SetPosition(to); }
};

class ConstraintsTest : public testing_support::EngineFixture {
 protected:
  engine::Transform* Source(Vector3 at) {
    auto* go = engine::GameObject::Create("Source");
    go->transform()->SetPosition(at);
    return go->transform();
  }
};

TEST_F(ConstraintsTest, APositionBlendsFromRestBySourcesAndWeight) {
  auto* follower = engine::GameObject::Create("Follower");
  auto* c = follower->AddComponent<engine::ParentConstraint>();
  c->AddSource(Source({2, 0, 0}), 1.0f);
  c->AddSource(Source({0, 4, 0}), 3.0f);
  c->translationAtRest = {0, 0, 10};
  struct Case {
    float weight;
    Vector3 expected;
  };
  // The sources' weighted mean is (0.5, 3, 0); the rest (0, 0, 10).
  for (const Case k : {Case{1.0f, {0.5f, 3, 0}}, Case{0.5f, {0.25f, 1.5f, 5}}, Case{0.0f, {0, 0, 10}}}) {
    c->weight = k.weight;
    RunFrames(1);
    ExpectNear(follower->transform()->position(), k.expected);
  }
}

TEST_F(ConstraintsTest, AnOffsetIsTakenInTheSourcesFrame) {
  auto* follower = engine::GameObject::Create("Follower");
  auto* c = follower->AddComponent<engine::ParentConstraint>();
  engine::Transform* s = Source({1, 0, 0});
  s->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  c->AddSource(s);
  c->translationOffsets = {{0, 0, 2}};
  RunFrames(1);
  // Two metres ahead of a source facing +x.
  ExpectNear(follower->transform()->position(), {3, 0, 0});
  EXPECT_NEAR(engine::Quaternion::Angle(follower->transform()->rotation(), s->rotation()), 0, 1e-2f);
}

TEST_F(ConstraintsTest, SwitchedOffOrWithoutLiveSourcesItLeavesTheObjectAlone) {
  auto* follower = engine::GameObject::Create("Follower");
  follower->transform()->SetPosition({7, 7, 7});
  auto* c = follower->AddComponent<engine::ParentConstraint>();
  engine::Transform* s = Source({1, 2, 3});
  c->AddSource(s, 0.0f);
  RunFrames(1);
  ExpectNear(follower->transform()->position(), {7, 7, 7});
  c->SetSourceWeight(0, 1.0f);
  c->constraintActive = false;
  RunFrames(1);
  ExpectNear(follower->transform()->position(), {7, 7, 7});
  c->constraintActive = true;
  engine::Object::Destroy(s->gameObject());
  RunFrames(1);
  // The source is gone: what the object is moved to now stays.
  follower->transform()->SetPosition({7, 7, 7});
  RunFrames(1);
  ExpectNear(follower->transform()->position(), {7, 7, 7});
}

TEST_F(ConstraintsTest, ItFollowsWhatMovedInTheSameFramesLateUpdate) {
  auto* follower = engine::GameObject::Create("Follower");
  auto* c = follower->AddComponent<engine::ParentConstraint>();
  engine::Transform* s = Source({0, 0, 0});
  c->AddSource(s);
  auto* mover = s->gameObject()->AddComponent<LateMover>();
  mover->to = {5, 1, 0};
  RunFrames(1);
  ExpectNear(follower->transform()->position(), {5, 1, 0});
}

TEST_F(ConstraintsTest, SetSourceKeepsTheWeightAndIgnoresABadIndex) {
  auto* follower = engine::GameObject::Create("Follower");
  auto* c = follower->AddComponent<engine::ParentConstraint>();
  c->AddSource(Source({1, 0, 0}), 0.25f);
  engine::Transform* other = Source({0, 0, 4});
  c->SetSource(0, other);
  c->SetSource(3, other);
  EXPECT_EQ(c->sourceCount(), 1);
  EXPECT_EQ(c->GetSource(0), other);
  EXPECT_FLOAT_EQ(c->GetSourceWeight(0), 0.25f);
}

TEST_F(ConstraintsTest, AScaleFollowsTheSourcesScaleTimesItsOffset) {
  auto* follower = engine::GameObject::Create("Follower");
  auto* c = follower->AddComponent<engine::ScaleConstraint>();
  engine::Transform* s = Source({0, 0, 0});
  s->SetLocalScale({2, 2, 2});
  c->AddSource(s);
  c->scaleOffset = {1, 0.5f, 1};
  c->weight = 0.5f;
  RunFrames(1);
  // Half way between the rest (1) and the source's (2, 1, 2).
  ExpectNear(follower->transform()->localScale(), {1.5f, 1, 1.5f});
}

}  // namespace
