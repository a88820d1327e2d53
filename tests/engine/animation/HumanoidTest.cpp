// The animator's humanoid side: bones by id, one inverse-kinematics pass per animator update
// with the look-at it records, and the behaviours of its states.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "support/EngineFixture.h"

namespace {

// Must sit on the same object as the Animator, which it looks up at each pass. The pass is counted
// before the early return, so calls also includes passes that set no look-at.
struct LookHandler : engine::Component, engine::AnimatorIKHandler {
  int calls = 0;
  bool look = true;
  void OnAnimatorIK(int) override {
    ++calls;
    auto* a = GetComponent<engine::Animator>();
    if (!look) return;
    a->SetLookAtPosition({1, 2, 3});
    a->SetLookAtWeight(0.7f);
  }
};

// The states list it inherits picks the states it hears about; both counts stay put while another
// state plays.
struct Counter : engine::StateMachineBehaviour {
  int entered = 0;
  int updated = 0;
  void OnStateEnter(engine::Animator&, const std::string&) override { ++entered; }
  void OnStateUpdate(engine::Animator&, const std::string&) override { ++updated; }
};

class HumanoidTest : public testing_support::EngineFixture {};

TEST_F(HumanoidTest, BonesAreFoundByIdAndAMissingOneIsNone) {
  auto* go = engine::GameObject::Create("Chara");
  auto* chest = engine::GameObject::Create("Chest", go->transform());
  auto* head = engine::GameObject::Create("Head", chest->transform());
  auto* a = go->AddComponent<engine::Animator>();
  // The two lists are matched by index: id 8 belongs to the chest and 10 to the head. An id that
  // is not listed, as for UpperChest, gives null and not the nearest bone.
  a->humanBoneIds = {8, 10};
  a->humanBones = {engine::Ref<engine::Transform>(chest->transform()), engine::Ref<engine::Transform>(head->transform())};
  EXPECT_TRUE(a->isHuman());
  EXPECT_EQ(a->GetBoneTransform(engine::HumanBodyBones::Chest), chest->transform());
  EXPECT_EQ(a->GetBoneTransform(engine::HumanBodyBones::Head), head->transform());
  EXPECT_EQ(a->GetBoneTransform(engine::HumanBodyBones::UpperChest), nullptr);
}

TEST_F(HumanoidTest, OneIKPassPerAnimatorUpdateRecordsTheLookAt) {
  auto* go = engine::GameObject::Create("Chara");
  auto* a = go->AddComponent<engine::Animator>();
  auto* h = go->AddComponent<LookHandler>();
  RunFrames(3);
  EXPECT_EQ(h->calls, 3);
  EXPECT_EQ(a->ikPassCount(), 3);
  EXPECT_FLOAT_EQ(a->lookAtWeight(), 0.7f);
  EXPECT_EQ(a->lookAtPosition(), (engine::Vector3{1, 2, 3}));
  // A pass that asks for no look leaves the weight at 0.
  h->look = false;
  // The handler returns without touching the weight, so a 0 here means the 0.7 of the previous
  // pass was not carried over.
  RunFrames(1);
  EXPECT_EQ(a->lookAtWeight(), 0.0f);
  // An animator stepped by hand runs its pass with each step.
  go->SetActive(false);
  // The object is inactive, so frames would no longer update it, yet a direct call still reaches
  // the handler: 3 + 1 + 1 = 5 passes.
  a->Update(0.1f);
  EXPECT_EQ(h->calls, 5);
}

TEST_F(HumanoidTest, AStateBehaviourIsEnteredOncePerPlayAndUpdatedWhileItsStatePlays) {
  auto* go = engine::GameObject::Create("Chara");
  auto* a = go->AddComponent<engine::Animator>();
  auto* idle = go->AddComponent<Counter>();
  idle->states = {"Idle"};
  a->Play("Idle");
  // Play enters the state at once, before a frame has run.
  EXPECT_EQ(idle->entered, 1);
  RunFrames(4);
  EXPECT_EQ(idle->entered, 1);
  EXPECT_EQ(idle->updated, 4);
  a->Play("Walk");
  RunFrames(2);
  // Two frames of Walk add nothing to the four updates counted during Idle.
  EXPECT_EQ(idle->updated, 4);
  a->Play("Idle");
  a->Play("Idle");
  // One entry from the first Play and two from the last pair: playing a state that is already
  // current enters it again.
  EXPECT_EQ(idle->entered, 3);
}

}  // namespace
