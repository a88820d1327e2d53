// The conversation characters' head look-at: a new target fades in or glides from the one
// before, unsetting drops the look at once, and the chest twists towards the look.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "story/cinematics/HeadLookIKController.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class HeadLookIKControllerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    chara = engine::GameObject::Create("Chara");
    chest = engine::GameObject::Create("Chest", chara->transform())->transform();
    animator = chara->AddComponent<engine::Animator>();
    animator->humanBoneIds = {static_cast<int>(engine::HumanBodyBones::Chest)};
    animator->humanBones = {engine::Ref<engine::Transform>(chest)};
    look = chara->AddComponent<HeadLookIKController>();
    look->lowerChestWeight = 1.0f;
    RunFrames(1);
  }
  engine::Transform* Target(const char* name, Vector3 at) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go->transform();
  }
  engine::GameObject* chara = nullptr;
  engine::Transform* chest = nullptr;
  engine::Animator* animator = nullptr;
  HeadLookIKController* look = nullptr;
};

TEST_F(HeadLookIKControllerTest, AFirstTargetFadesTheLookInOnIt) {
  EXPECT_EQ(look->lowerChest.get(), chest);
  engine::Transform* a = Target("A", {0, 1.5f, 2});
  look->SetNewTarget(a);
  EXPECT_TRUE(log.Contains("SetLookAt weight Only"));
  RunSeconds(0.1);
  EXPECT_GT(animator->lookAtWeight(), 0.0f);
  EXPECT_LT(animator->lookAtWeight(), 1.0f);
  ExpectNear(animator->lookAtPosition(), a->position());
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(animator->lookAtWeight(), 1.0f);
  // The same target again changes nothing.
  const int lines = static_cast<int>(log.Lines().size());
  look->SetNewTarget(a);
  EXPECT_EQ(static_cast<int>(log.Lines().size()), lines);
}

TEST_F(HeadLookIKControllerTest, TwoChangesWithinTheGlideRestartItFromTheTargetBefore) {
  engine::Transform* a = Target("A", {-2, 1.5f, 2});
  engine::Transform* b = Target("B", {0, 1.5f, 2});
  engine::Transform* c = Target("C", {2, 1.5f, 2});
  look->SetNewTarget(a);
  RunSeconds(0.3);
  look->SetNewTarget(b);
  EXPECT_TRUE(log.Contains("SetLookAt weight And Ease"));
  RunFrames(1);
  // Just begun: the look is still near A and heads for B.
  EXPECT_LT(animator->lookAtPosition().x, -1.5f);
  RunSeconds(0.1);
  look->SetNewTarget(c);
  RunFrames(1);
  // The new glide starts at B, not where the look had got to.
  EXPECT_NEAR(animator->lookAtPosition().x, 0.0f, 0.35f);
  EXPECT_GT(animator->lookAtPosition().x, -0.01f);
  RunSeconds(0.3);
  ExpectNear(animator->lookAtPosition(), c->position());
}

TEST_F(HeadLookIKControllerTest, UnsettingDropsTheLookAtOnce) {
  look->SetNewTarget(Target("A", {0, 1.5f, 2}));
  RunSeconds(0.3);
  look->UnsetTarget();
  EXPECT_TRUE(log.Contains("UnSetLookAt"));
  EXPECT_EQ(look->weight, 0.0f);
  RunFrames(1);
  EXPECT_EQ(animator->lookAtWeight(), 0.0f);
  // Nothing to drop: no line.
  const int lines = static_cast<int>(log.Lines().size());
  look->UnsetTarget();
  EXPECT_EQ(static_cast<int>(log.Lines().size()), lines);
}

TEST_F(HeadLookIKControllerTest, TheChestTwistsTowardsTheLook) {
  // Straight to the right of a character that faces +z: 90° about the up axis.
  look->SetNewTarget(Target("Right", {3, 0, 0}));
  RunSeconds(0.3);
  const Vector3 e = chest->localEulerAngles();
  EXPECT_NEAR(e.x, 270.0f, 0.5f);  // -90 about x (chestUpperVector (-1, 0, 0) times 90)
}

}  // namespace
