// What timelines call on the conversation characters: a broom hung on a character, an object
// on a named part, an object in the player's hand (its offset turned for the right hand only),
// a character's animation speed and a swapped main texture.
#include <gtest/gtest.h>

#include "core/save/SaveDataManager.h"
#include "core/util/SceneObjectExtensions.h"
#include "engine/Find.h"
#include "engine/animation/Animator.h"
#include "story/cinematics/AttachByName.h"
#include "story/cinematics/AttachToHand.h"
#include "story/cinematics/BroomAttacher.h"
#include "story/cinematics/SetAnimatorPlayingSpeed.h"
#include "story/cinematics/SwapTexture.h"
#include "engine/render/Renderer.h"
#include "tests/debug/story/cinematics/StillTalk.h"

namespace {

class AttachmentsTest : public story_testing::StillTalk {
 protected:
  template <class T>
  T* Attachment() {
    auto* go = engine::GameObject::Create("Attached");
    // The constraints are added before the component under test, which works on them, and the
    // frame run afterwards lets it start up before a test calls it.
    go->AddComponent<engine::ParentConstraint>();
    go->AddComponent<engine::ScaleConstraint>();
    T* t = go->AddComponent<T>();
    RunFrames(1);
    return t;
  }
};

TEST_F(AttachmentsTest, ABroomHangsOnTheCharactersBroomPosition) {
  for (int id : {1, 8}) {
    engine::GameObject* chara = OnStage(id);
    auto* broom = Attachment<BroomAttacher>();
    broom->AttachBroom(id);
    ASSERT_EQ(broom->pConst->sourceCount(), 1) << id;
    // The source has to be the BroomPosition found below this very character, so with two
    // characters on stage the second broom must not end up on the first one.
    EXPECT_EQ(broom->pConst->GetSource(0), SceneObjectExtensions::FindDeep(chara, "BroomPosition")->transform()) << id;
    // Attaching only sets the source. The constraint moves the broom when a frame runs, so the
    // positions are compared after one.
    RunFrames(1);
    EXPECT_EQ(broom->transform()->position(), broom->pConst->GetSource(0)->position()) << id;
  }
}

TEST_F(AttachmentsTest, AMissingCharacterOrPartChangesNothing) {
  auto* broom = Attachment<BroomAttacher>();
  broom->AttachBroom(3);  // off stage
  EXPECT_TRUE(log.Contains("Attach Faild : Cannot Find Character."));
  broom->AttachBroom(11);
  EXPECT_EQ(broom->pConst->sourceCount(), 0);
  // Here the character is present and only the part is missing, which is a separate failure with
  // its own message. In both cases the constraint must stay without a source.
  OnStage(2);
  auto* byName = Attachment<AttachByName>();
  byName->objName = "NoSuchPart";
  byName->Attach(2);
  EXPECT_TRUE(log.Contains("Attach Faild : Cannot Find Broom."));
  EXPECT_EQ(byName->pConst->sourceCount(), 0);
}

TEST_F(AttachmentsTest, ANamedPartTakesBothConstraintsKeepingTheirWeights) {
  engine::GameObject* chara = OnStage(1);
  auto* byName = Attachment<AttachByName>();
  byName->objName = "PropPivot_R";
  engine::Transform* before = engine::GameObject::Create("Before")->transform();
  // Gives the constraint a source with weight 0.5 beforehand. Attach must replace that source at
  // index 0 and keep the 0.5; with a default weight of 1 a lost weight would go unnoticed.
  byName->pConst->AddSource(before, 0.5f);
  byName->Attach(1);
  engine::Transform* part = SceneObjectExtensions::FindDeep(chara, "PropPivot_R")->transform();
  EXPECT_EQ(byName->pConst->GetSource(0), part);
  EXPECT_FLOAT_EQ(byName->pConst->GetSourceWeight(0), 0.5f);
  EXPECT_EQ(byName->sConst->GetSource(0), part);
}

TEST_F(AttachmentsTest, TheHandsOffsetIsTurnedForTheRightHandOnly) {
  struct Case {
    InputManager::DominantHand hand;
    engine::Vector3 euler;
  };
  for (const Case c : {Case{InputManager::DominantHand::Right, {180, 0, 0}}, Case{InputManager::DominantHand::Left, {0, 0, 0}}}) {
    // The hand is saved before the component is created and gets its first frame, because the
    // offset is turned during start-up, before Attach is called.
    GameInstance::SaveDataManager()->SetDominantHand(c.hand);
    auto* go = engine::GameObject::Create("InHand");
    go->AddComponent<engine::ParentConstraint>();
    auto* offset = engine::GameObject::Create("Offset", go->transform())->transform();
    auto* hand = go->AddComponent<AttachToHand>();
    hand->targetName = "NoSuchHand";
    hand->rotationOffset = engine::Ref<engine::Transform>(offset);
    RunFrames(1);
    // Compares the angle between the two rotations instead of Euler values, since one rotation can
    // be written with different Euler angles. A half turn about x is expected for the right hand
    // and none for the left.
    EXPECT_NEAR(engine::Quaternion::Angle(offset->localRotation(), engine::Quaternion::Euler(c.euler)), 0, 0.01f);
    hand->Attach();
    EXPECT_TRUE(log.Contains("NoSuchHandis not exist."));
  }
  // A real hand of the rig.
  engine::GameObject* rig = gm()->PlayerObject.get();
  ASSERT_NE(rig, nullptr);
  ASSERT_GT(rig->transform()->childCount(), 0);
  // Takes the name from whatever child the rig has first, so the test checks the search by name
  // without relying on how the rig's parts are called.
  engine::GameObject* anyPart = rig->transform()->GetChild(0)->gameObject();
  auto* hand = Attachment<AttachToHand>();
  hand->targetName = anyPart->name();
  hand->Attach();
  EXPECT_EQ(hand->pConst->GetSource(0), anyPart->transform());
}

TEST_F(AttachmentsTest, ACharactersAnimationSpeedIsSet) {
  engine::GameObject* chara = OnStage(4);
  auto* speed = Attachment<SetAnimatorPlayingSpeed>();
  speed->charaID = 4;
  speed->SetSpeed(0.25f);
  // The search includes inactive children, so the animator is found even if its object is switched
  // off at that moment.
  EXPECT_FLOAT_EQ(chara->GetComponentInChildren<engine::Animator>(true)->speed, 0.25f);
}

TEST_F(AttachmentsTest, ASwappedTextureReachesEveryActiveRendererOfTheCharacterOnly) {
  engine::GameObject* mirt = OnStage(1);
  engine::GameObject* pelva = OnStage(2);
  // Passing false leaves inactive renderers out, which matches the rule under test: only active
  // ones get the new texture.
  auto mirtRenderers = mirt->GetComponentsInChildren<engine::Renderer>(false);
  ASSERT_FALSE(mirtRenderers.empty());
  // One entry per renderer in the same order, null where there is no shared material, so the loop
  // below can compare by index.
  std::vector<std::shared_ptr<engine::Texture>> before;
  for (engine::Renderer* r : mirtRenderers)
    before.push_back(r->sharedMaterial() ? r->sharedMaterial()->GetTexture("_MainTex") : nullptr);

  auto* swap = Attachment<SwapTexture>();
  swap->tex = std::make_shared<engine::Texture>("T_Mirt_Wet");
  RunFrames(1);
  swap->SetSwapTexture(1);
  for (size_t i = 0; i < mirtRenderers.size(); ++i) {
    engine::Renderer* r = mirtRenderers[i];
    SCOPED_TRACE(r->name());
    // The drawn texture changes while the shared material keeps its own. The swap therefore has to
    // go through the renderer's property block; writing to the material would also change other
    // objects that use it.
    EXPECT_EQ(r->DrawnTexture("_MainTex"), swap->tex);
    EXPECT_EQ(r->sharedMaterial() ? r->sharedMaterial()->GetTexture("_MainTex") : nullptr, before[i])
        << "the shared material keeps its texture";
  }
  // The second character is on stage as a control: none of its active renderers may have received
  // a property block.
  for (engine::Renderer* r : pelva->GetComponentsInChildren<engine::Renderer>(false))
    EXPECT_FALSE(r->HasPropertyBlock()) << r->name();

  swap->SetSwapTexture(3);  // off stage
  EXPECT_TRUE(log.Contains("SwapTexture: no character 3"));
}

}  // namespace
