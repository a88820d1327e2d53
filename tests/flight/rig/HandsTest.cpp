/*
 * Checks the manager that owns the player's four hand models, the wand mesh and the bracelet:
 * where they are attached, which of them show, and how they bend, change colour, survive a pause
 * and come back after being destroyed. The fixture provides a save, the scene ids, the dominant
 * hand and two anchors; MakeHands then builds the manager from the real rig template and runs its
 * start. Whatever start reads, such as the scene or the saved skin, must be set before MakeHands.
 * Later changes to the input state are picked up on the next frame or by a direct call.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/vr/VRRuntime.h"
#include "flight/rig/PlayerHandStateChanger.h"
#include "support/EngineFixture.h"
#include "support/core/IdleManagers.h"

using namespace engine;
using HandState = PlayerHandStateChanger::PLAYER_HAND_STATE;
using Hand = InputManager::DominantHand;

namespace {

// Compares each axis separately, so a failure tells which one is off; the label tells which model.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// Measures the angle between the two rotations instead of comparing Euler angles, because one
// rotation can be written in several ways: {150, 0, 0} and {30, 180, 180} are the same turn.
void ExpectRotation(Quaternion actual, Vector3 euler, const char* what) {
  EXPECT_LT(Quaternion::Angle(actual, Quaternion::Euler(euler)), 0.05f) << what;
}

// The rig's hand manager (as the rig template builds it) with the two anchors, the shared
// input state, a save and the scene ids.
class HandsTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();

    GameObject* core = GameObject::Create("Core");
    save = core->AddComponent<SaveDataManager>();
    // The save is initialised before it is handed to GameInstance, so it is ready when the hand
    // manager starts.
    save->Init();
    GameInstance::SetForTest(save);

    gm = testing_support::IdleGameManager();  // only its scene ids are read here
    gm->currentMasterSceneType = ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP;

    input = testing_support::IdleInputManager();
    rightAnchor = GameObject::Create("RightHandAnchor")->transform();
    leftAnchor = GameObject::Create("LeftHandAnchor")->transform();
    // The anchors mirror each other in x, and both differ from the origin.
    rightAnchor->SetPosition({0.2f, 1.1f, 0.3f});
    leftAnchor->SetPosition({-0.2f, 1.1f, 0.3f});
    input->rightHandTrandform = rightAnchor;
    input->leftHandTrandform = leftAnchor;
    input->dominantHand = Hand::Right;
  }

  void TearDown() override {
    // GameInstance was given the save, which is a component on a scene object, so it is cleared
    // before the engine takes that object away.
    GameInstance::Clear();
    EngineFixture::TearDown();
  }

  // Builds the hand manager from the rig's own document block and runs its start.
  PlayerHandStateChanger* MakeHands() {
    // A fatal assertion can't be used in a function that returns a value, so the check is a plain
    // expectation.
    const Prefab* rig = Prefab::Load("templates/PF_PlayerRig");
    EXPECT_NE(rig, nullptr);
    Json block;
    for (auto& child : rig->document().at("children"))
      if (child.value("name", "") == "PlayerHandManager") block = child;
    // The rig's references are paths from the rig's top; this document's top is the manager.
    std::string text = block.dump();
    // "PF_PlayerRig/" has 13 characters. Working on the dumped text reaches the references at any
    // depth of the block: "PF_PlayerRig/PlayerHandManager/X" becomes "PlayerHandManager/X". The
    // loop ends when no prefix is left.
    for (size_t at; (at = text.find("PF_PlayerRig/")) != std::string::npos;) text.erase(at, 13);
    Prefab manager(Json::parse(text), "test hands");
    GameObject* go = Instantiate(manager);
    // The instance gets its plain name before the frame that runs its start, because the shortened
    // references begin with that name.
    go->SetName("PlayerHandManager");
    auto* hands = go->GetComponent<PlayerHandStateChanger>();
    RunFrames(1);
    return hands;
  }

  SaveDataManager* save = nullptr;
  GameManager* gm = nullptr;
  InputManager* input = nullptr;
  Transform* rightAnchor = nullptr;
  Transform* leftAnchor = nullptr;
};

TEST_F(HandsTest, StartTakesTheMeshesAnimatorsAndSavedSkin) {
  std::vector<uint8_t> avatar{0, 0, 2, 0, 0, 0};
  // The skin is stored first because start takes it from the save; stored later, it would not
  // reach the hands in this test.
  save->SetAvatarSelectData(avatar);
  auto* hands = MakeHands();
  ASSERT_NE(hands, nullptr);
  // This message would mean that a reference in the rig block didn't resolve, for example because
  // its prefix was cut wrongly.
  EXPECT_FALSE(log.ContainsSubstring("no object at"));
  ASSERT_TRUE(hands->handMesh_Dominant);
  EXPECT_EQ(hands->handMesh_Dominant->name(), "HandMesh");
  ASSERT_TRUE(hands->wandMesh);
  EXPECT_EQ(hands->wandMesh->name(), "WandMesh");
  ASSERT_TRUE(hands->animator_Dominant);
  ASSERT_TRUE(hands->animator_nonDominant);
  // Layer 0 is an animator's base layer, so a finger layer that was found has an index of at least
  // 1. The loop below wants full weight on all three finger layers of both hands, as a layer at
  // weight 0 would show no bending.
  EXPECT_GE(hands->animLayerIndexThumb, 1);
  for (Animator* a : {hands->animator_Dominant.get(), hands->animator_nonDominant.get()})
    for (int layer : {hands->animLayerIndexThumb, hands->animLayerIndexPoint, hands->animLayerIndexMTL})
      EXPECT_FLOAT_EQ(a->GetLayerWeight(layer), 1.0f);

  EXPECT_EQ(hands->playerSkinColor, PlayerHandStateChanger::SKIN_COLOR::DARK);
  // One skin choice has to reach all four hand renderers, or the colour would jump when the models
  // change.
  for (auto* r : {hands->nomalDominant.get(), hands->nomalNonDominant.get(), hands->gripBroom.get(), hands->gripWand.get()}) {
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->material()->GetColor("_MainColor"), hands->darkColor);
  }
  // Start hides every hand; the scene table shows them later.
  EXPECT_FALSE(hands->playerHand_Normal_Dominant->activeSelf());
  EXPECT_FALSE(hands->playerHand_GripWand->activeSelf());
  EXPECT_FALSE(hands->playerHand_GripBroom->activeSelf());
  EXPECT_FALSE(hands->playerHand_Normal_nonDominant->activeSelf());
}

// The expected offsets come from the component's own fields and constants, so the test checks
// which offset goes to which mesh, not its numbers. A new value in the rig therefore doesn't break
// it.
TEST_F(HandsTest, RightHandedModelsSitOnTheirAnchorsWithTheirOffsets) {
  auto* hands = MakeHands();
  Transform* dom = hands->playerHand_Normal_Dominant->transform();
  Transform* wand = hands->playerHand_GripWand->transform();
  Transform* other = hands->playerHand_Normal_nonDominant->transform();
  EXPECT_EQ(hands->dominant, Hand::Right);
  EXPECT_EQ(dom->parent(), rightAnchor);
  EXPECT_EQ(wand->parent(), rightAnchor);
  EXPECT_EQ(other->parent(), leftAnchor);
  EXPECT_EQ(dom->localScale(), (Vector3{1, 1, 1}));
  // The scale of -1 on all axes mirrors the model, which lets one mesh serve as either hand. With
  // the right hand dominant, the non-dominant model is the mirrored one.
  EXPECT_EQ(other->localScale(), (Vector3{-1, -1, -1}));
  ExpectNear(hands->handMesh_Dominant->transform()->localPosition(), hands->localPos_R, "open dominant mesh");
  ExpectRotation(hands->handMesh_Dominant->transform()->localRotation(), PlayerHandStateChanger::localEular_R, "open dominant mesh");
  ExpectNear(hands->handMesh_nonDominant->transform()->localPosition(), hands->localPos_L, "open other mesh");
  ExpectNear(hands->wandMesh->transform()->localPosition(), hands->localPosWand_R, "wand mesh");
  ExpectNear(hands->handMesh_GripWand->transform()->localPosition(), hands->localPos_GripWand_R, "wand-hand mesh");
  ExpectNear(hands->handMesh_gripBroom->transform()->localPosition(), PlayerHandStateChanger::localPosGripBroom_R, "broom mesh");
  Transform* bracelet = hands->quibBracelet->transform();
  // The bracelet hangs on a named child of the non-dominant hand, not on the anchor, so it moves
  // with that hand when the sides change.
  EXPECT_EQ(bracelet->parent()->gameObject()->name(), "BraceletPosition");
  EXPECT_TRUE(bracelet->IsChildOf(other));
  ExpectRotation(hands->playerHand_GripWand_TipTransform->localRotation(), {-30, 0, 0}, "wand tip");
  EXPECT_EQ(hands->PlayerHand_GripWand_TipTransform()->gameObject()->name(), "TipTransform");
  EXPECT_EQ(hands->PlayerHand_GripWand_TipTransform2()->gameObject()->name(), "TipTransform2");
  EXPECT_EQ(hands->QuibBracelet_sitPosition()->gameObject()->name(), "SitPosition");
}

TEST_F(HandsTest, AChangeOfHandReattachesMirrorsAndSwapsTheBending) {
  auto* hands = MakeHands();
  Transform* other = hands->playerHand_Normal_nonDominant->transform();
  // Only the shared input state changes; the manager notices the difference during the next frame
  // and then moves every model.
  input->dominantHand = Hand::Left;
  RunFrames(1);
  EXPECT_EQ(hands->dominant, Hand::Left);
  EXPECT_EQ(hands->playerHand_Normal_Dominant->transform()->parent(), leftAnchor);
  EXPECT_EQ(hands->playerHand_GripWand->transform()->parent(), leftAnchor);
  EXPECT_EQ(other->parent(), rightAnchor);
  EXPECT_EQ(hands->playerHand_Normal_Dominant->transform()->localScale(), (Vector3{-1, -1, -1}));
  EXPECT_EQ(other->localScale(), (Vector3{1, 1, 1}));
  EXPECT_TRUE(hands->quibBracelet->transform()->IsChildOf(other)) << "the bracelet stays on the non-dominant wrist";
  EXPECT_TRUE(hands->quibBracelet->transform()->IsChildOf(rightAnchor));
  ExpectNear(hands->handMesh_Dominant->transform()->localPosition(), hands->localPos_L, "open dominant mesh");
  ExpectNear(hands->wandMesh->transform()->localPosition(), hands->localPosWand_L, "wand mesh");
  // The tip turns half a circle with the change of side: -30 + 180 = 150.
  ExpectRotation(hands->playerHand_GripWand_TipTransform->localRotation(), {150, 0, 0}, "wand tip");

  // The right controller now bends the non-dominant hand.
  VRRuntime::SetAxis1D(VRAxis1D::IndexTrigger, VRHand::Right, 0.75f);
  VRRuntime::SetAxis1D(VRAxis1D::HandTrigger, VRHand::Right, 0.25f);
  VRRuntime::SetButton(VRButton::ThumbNear, VRHand::Right, true);
  // Each input has a value of its own, so a mix-up of hands or fingers shows: 0.75 and 0.25 belong
  // to the right controller, 0.1 to the left one. The left thumb is not near, so the dominant
  // hand's Thumb stays at 0.
  VRRuntime::SetAxis1D(VRAxis1D::IndexTrigger, VRHand::Left, 0.1f);
  RunFrames(1);
  Animator* otherAnimator = hands->animator_nonDominant.get();
  Animator* domAnimator = hands->animator_Dominant.get();
  EXPECT_FLOAT_EQ(otherAnimator->GetFloat("Point"), 0.75f);
  EXPECT_FLOAT_EQ(otherAnimator->GetFloat("MiddleThirdLittle"), 0.25f);
  EXPECT_FLOAT_EQ(otherAnimator->GetFloat("Thumb"), 1.0f);
  EXPECT_FLOAT_EQ(domAnimator->GetFloat("Point"), 0.1f);
  EXPECT_FLOAT_EQ(domAnimator->GetFloat("Thumb"), 0.0f);

  // The controllers are left alone, so the values must trade places just because the dominant hand
  // changed back.
  input->dominantHand = Hand::Right;
  RunFrames(1);
  EXPECT_FLOAT_EQ(domAnimator->GetFloat("Point"), 0.75f);
  EXPECT_FLOAT_EQ(otherAnimator->GetFloat("Point"), 0.1f);
}

TEST_F(HandsTest, ThePrivateRoomUsesTheRoomOffsetsAndTipTurns) {
  // Replaces the race scene from SetUp before the manager starts, since the offsets depend on the
  // scene it finds.
  gm->currentMasterSceneType = ISMS_SceneType::MS_MyRoom_en_US;
  auto* hands = MakeHands();
  ExpectNear(hands->wandMesh->transform()->localPosition(), hands->localPosWand_MyRoom_R, "wand mesh");
  ExpectNear(hands->handMesh_GripWand->transform()->localPosition(), hands->localPos_GripWand_MyRoom_R, "wand-hand mesh");
  ExpectRotation(hands->wandMesh->transform()->localRotation(), PlayerHandStateChanger::localEularWand_MyRoom_R, "wand mesh");
  ExpectRotation(hands->playerHand_GripWand_TipTransform->localRotation(), {-90, 0, 0}, "wand tip");
  input->dominantHand = Hand::Left;
  RunFrames(1);
  ExpectNear(hands->wandMesh->transform()->localPosition(), hands->localPosWand_MyRoom_L, "wand mesh");
  ExpectRotation(hands->handMesh_GripWand->transform()->localRotation(), PlayerHandStateChanger::localEularGripWand_MyRoom_L,
                 "wand-hand mesh");
  // The room has its own pair of tip turns, again half a circle apart: -90 on the right and 90 on
  // the left.
  ExpectRotation(hands->playerHand_GripWand_TipTransform->localRotation(), {90, 0, 0}, "wand tip");
}

// HandStateForScene is static and works from its two arguments alone, so this test needs neither
// the fixture nor an engine.
TEST(HandStateTable, ChoosesTheStateBySceneWithLanguageTwinsEqual) {
  using M = ISMS_SceneType;
  using C = SC_SceneType;
  // The child scene matters under some masters and not under others. SC_Tutorial_00 gives
  // RACE_NO_WAND under the tutorial master, but the private room stays at NORMAL_WAND with the
  // same child. The bracelet is a separate result: it is off only for SC_Tutorial_00_GoScene, and
  // it stays on in the row with NO_HANDS.
  struct Row {
    M master;
    C child;
    HandState state;
    bool bracelet;
  } rows[] = {
      {M::MS_SinglePlayer_Gameplay_ja_JP, C::SC_Tutorial_00_GamePlay, HandState::RACE_NO_WAND, true},
      {M::MS_SinglePlayer_Gameplay_en_US, C::SC_SinglePlayer_Map_05, HandState::RACE_WAND, true},
      {M::MS_Adventure_en_US, C::SC_Tutorial_00_GoScene, HandState::NORMAL_NO_WAND, false},
      {M::MS_Adventure_ja_JP, C::SC_Tutorial_00_ReturnScene, HandState::NORMAL_NO_WAND, true},
      {M::MS_Adventure_ja_JP, C::SC_Episode_01_GoScene, HandState::NORMAL_WAND, true},
      {M::MS_Tutorial_en_US, C::SC_Tutorial_00, HandState::RACE_NO_WAND, true},
      {M::MS_Tutorial_ja_JP, C::SC_Tutorial_02, HandState::RACE_WAND, true},
      {M::MS_NetTestInGame_en_US, C::SC_FreeFlight_01_Ombrahaven, HandState::RACE_WAND, true},
      {M::MS_Opning_en_US, C::None, HandState::NO_HANDS, true},
      {M::MS_MyRoom_ja_JP, C::SC_Tutorial_00, HandState::NORMAL_WAND, true},
      {M::MS_TitleScreen_en_US, C::None, HandState::NORMAL_WAND, true},
  };
  for (const Row& r : rows) {
    auto [state, bracelet] = PlayerHandStateChanger::HandStateForScene(r.master, r.child);
    EXPECT_EQ(state, r.state) << EnumName(r.master) << " / " << EnumName(r.child);
    EXPECT_EQ(bracelet, r.bracelet) << EnumName(r.master) << " / " << EnumName(r.child);
  }
}

TEST_F(HandsTest, StatesShowTheirModelsAndRacesPutTheBroomHandOnTheBroom) {
  auto* hands = MakeHands();
  // The broom hand finds its place by tag, so both grips must exist before a race state is chosen.
  GameObject* gripR = GameObject::Create("GripR");
  gripR->SetTag("Broom/GripPosition_R");
  GameObject* gripL = GameObject::Create("GripL");
  gripL->SetTag("Broom/GripPosition_L");
  // The order is open dominant hand, wand hand, open non-dominant hand, broom hand; the expected
  // lists below follow it.
  auto shown = [&] {
    return std::vector<bool>{hands->playerHand_Normal_Dominant->activeSelf(), hands->playerHand_GripWand->activeSelf(),
                             hands->playerHand_Normal_nonDominant->activeSelf(), hands->playerHand_GripBroom->activeSelf()};
  };
  hands->ChangePlayerHand(HandState::NORMAL_NO_WAND, true);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false}));
  hands->ChangePlayerHand(HandState::NORMAL_WAND, false);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, false}));
  EXPECT_FALSE(hands->quibBracelet->activeSelf());
  hands->ChangePlayerHand(HandState::NO_HANDS, true);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
  // activeSelf is the bracelet's own flag. It can be on here although the hand that carries the
  // bracelet is hidden.
  EXPECT_TRUE(hands->quibBracelet->activeSelf());

  // The first tutorial race: the broom hand and the open dominant hand, no wand.
  hands->ChangePlayerHandByScene(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, SC_SceneType::SC_Tutorial_00_GamePlay);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true}));
  Transform* broomHand = hands->playerHand_GripBroom->transform();
  // With the right hand dominant, the broom hand goes to the grip tagged R, is mirrored and sits
  // exactly on it, without an offset.
  EXPECT_EQ(broomHand->parent(), gripR->transform());
  EXPECT_EQ(broomHand->localScale(), (Vector3{-1, -1, -1}));
  ExpectRotation(broomHand->localRotation(), {180, 90, 0}, "broom hand, right");
  ExpectNear(broomHand->localPosition(), {}, "broom hand");

  input->dominantHand = Hand::Left;
  // No frame passes between the change of hand and this call, so the call itself has to pick up
  // the new side. It moves the broom hand to the other grip, undoes the mirroring and changes the
  // turn. In RACE_WAND the broom hand is the only one of the four models that shows.
  hands->ChangePlayerHand(HandState::RACE_WAND, true);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(broomHand->parent(), gripL->transform());
  EXPECT_EQ(broomHand->localScale(), (Vector3{1, 1, 1}));
  ExpectRotation(broomHand->localRotation(), {0, -90, 0}, "broom hand, left");

  // Takes the broom hand back under the manager. As a child of the grip it would be destroyed
  // along with it.
  hands->ResetGripHandModel();
  EXPECT_EQ(broomHand->parent(), hands->transform());
}

TEST_F(HandsTest, SkinColourPicksAndOutOfRangeIds) {
  auto* hands = MakeHands();
  Renderer* r = hands->nomalNonDominant.get();
  hands->SkinColorChange(false, 1);
  EXPECT_EQ(hands->playerSkinColor, PlayerHandStateChanger::SKIN_COLOR::MEDIUM);
  EXPECT_EQ(r->material()->GetColor("_MainColor"), hands->mediumColor);
  // Id 3 is outside the colours, so neither the stored choice nor the material may change. The
  // valid id 0 afterwards shows that the refused one did no lasting harm.
  hands->SkinColorChange(false, 3);
  EXPECT_EQ(hands->playerSkinColor, PlayerHandStateChanger::SKIN_COLOR::MEDIUM);
  EXPECT_EQ(r->material()->GetColor("_MainColor"), hands->mediumColor);
  hands->SkinColorChange(false, 0);
  // Read from a different renderer than before, to see that the pick isn't limited to the open
  // hand.
  EXPECT_EQ(hands->gripWand->material()->GetColor("_MainColor"), hands->lightColor);
}

TEST_F(HandsTest, PauseAndFocusLossThenOneResumeRestoresTheScalesOnce) {
  auto* hands = MakeHands();
  Transform* dom = hands->playerHand_Normal_Dominant->transform();
  Transform* other = hands->playerHand_Normal_nonDominant->transform();
  // The pause stores one scale for each of the four hand models and sets them to zero.
  Engine::SetApplicationPaused(true);
  EXPECT_EQ(dom->localScale(), Vector3{});
  EXPECT_EQ(other->localScale(), Vector3{});
  EXPECT_EQ(hands->handScaleDict.size(), 4u);
  // Losing focus during the pause must not store again: the scales are zero by now, and saving
  // them would leave the hands invisible after the resume.
  Engine::SetApplicationFocus(false);
  EXPECT_EQ(hands->handScaleDict.size(), 4u) << "a second pause saves nothing";
  Engine::SetApplicationPaused(false);
  EXPECT_EQ(dom->localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(other->localScale(), (Vector3{-1, -1, -1}));
  EXPECT_TRUE(hands->handScaleDict.empty());
  // A scale set after the resume shows whether the later focus event restores a second time; a
  // leftover entry would turn it back to -1.
  other->SetLocalScale({2, 2, 2});
  Engine::SetApplicationFocus(true);
  EXPECT_EQ(other->localScale(), (Vector3{2, 2, 2})) << "nothing left to restore";
}

TEST_F(HandsTest, LostModelsComeBackFromTheirTemplates) {
  auto* hands = MakeHands();
  Object::Destroy(hands->playerHand_GripWand.get());
  Object::Destroy(hands->playerHand_Normal_Dominant.get());
  Object::Destroy(hands->quibBracelet.get());
  // Destroyed objects go away at the end of a frame, so the second frame gives the manager the
  // chance to notice the gaps and fill them.
  RunFrames(2);
  EXPECT_TRUE(log.Contains("杖を持つ手を修正"));
  // The text with 左手 belongs to the open dominant hand, which was destroyed above. The one with 右手
  // must be absent, because the open non-dominant hand was left alone.
  EXPECT_TRUE(log.Contains("左手ノーマルハンドを修正"));
  EXPECT_TRUE(log.Contains("クィブブレスレットを修正"));
  EXPECT_FALSE(log.Contains("右手ノーマルハンドを修正"));
  ASSERT_TRUE(hands->playerHand_GripWand);
  EXPECT_EQ(hands->playerHand_GripWand->name(), "PF_PlayerHand_GripWand (Clone)");
  // Replacing the model isn't enough: the tip, the mesh and the animator inside it must be looked
  // up again, or the manager would hold references to destroyed objects. The new animator also
  // needs its layer weights set anew.
  ASSERT_TRUE(hands->playerHand_GripWand_TipTransform);
  EXPECT_TRUE(hands->playerHand_GripWand_TipTransform->IsChildOf(hands->playerHand_GripWand->transform()));
  EXPECT_EQ(hands->wandMesh->transform()->parent(), hands->playerHand_GripWand->transform());
  ASSERT_TRUE(hands->animator_Dominant);
  EXPECT_FLOAT_EQ(hands->animator_Dominant->GetLayerWeight(hands->animLayerIndexPoint), 1.0f);

  // The scene change re-attaches them.
  BasePlayerHandStateChanger* hook = hands;
  hook->ResetAllHandActive();
  // Attaches the rebuilt models to the anchor of the current dominant hand and puts the bracelet
  // back on the non-dominant one.
  hook->ResetDominantHand();
  EXPECT_EQ(hands->playerHand_GripWand->transform()->parent(), rightAnchor);
  EXPECT_EQ(hands->playerHand_Normal_Dominant->transform()->parent(), rightAnchor);
  EXPECT_TRUE(hands->quibBracelet->transform()->IsChildOf(hands->playerHand_Normal_nonDominant->transform()));

  // The broom hand is tested separately, with its mesh as the inner part that has to be found
  // again.
  Object::Destroy(hands->playerHand_GripBroom.get());
  RunFrames(2);
  EXPECT_TRUE(log.Contains("箒を持つ手（クィブ時計）を修正"));
  ASSERT_TRUE(hands->handMesh_gripBroom);
  EXPECT_EQ(hands->handMesh_gripBroom->transform()->parent(), hands->playerHand_GripBroom->transform());
}

TEST_F(HandsTest, AMissingTemplateIsReportedOnce) {
  auto* hands = MakeHands();
  // The path is changed before the bracelet is destroyed, so the first attempt at a repair already
  // fails.
  hands->PF_QuibBracelet.path = "templates/PF_NoSuchBracelet";
  Object::Destroy(hands->quibBracelet.get());
  // The bracelet stays missing over several frames, which gives a repeated message the time to
  // appear. Exactly one is allowed, so the log doesn't fill up frame by frame.
  RunFrames(5);
  int reports = 0;
  for (auto& t : log.Texts()) reports += t.find("PlayerHandStateChanger: the hand template") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(hands->quibBracelet);
}

}  // namespace
