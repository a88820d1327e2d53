/*
 * Tests how InputManager sets itself up for the kind of headset in use and for the hand stored in
 * the save. Init reads the kind from the GameManager registered in GameInstance, then either
 * attaches a controller reader and takes the hands from the player's rig, or keeps the hands
 * already set in the scene. A separate set-up for the console takes one gamepad as both hands. The
 * registrations are shared by the whole process, so they have to be made before Init and cleared
 * after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Application.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/GameObject.h"
#include "engine/vr/VRRuntime.h"
#include "support/EngineFixture.h"

namespace {

class InputManagerTest : public testing_support::EngineFixture {
 protected:
  // Registers both managers by hand in place of a normal start-up. The camera carries the main
  // camera tag because Init looks for its transform.
  void SetUp() override {
    EngineFixture::SetUp();
    auto* holder = engine::GameObject::Create("GameManagerHolder");
    holder->SetActive(false);  // no start-up from Awake
    gameManager = holder->AddComponent<GameManager>();
    GameInstance::SetForTest(gameManager);
    camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    input = engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
    GameInstance::SetForTest(input);
  }
  void TearDown() override {
    // Clears the registrations before the engine is torn down, so that GameInstance does not go on
    // pointing at objects of a finished test.
    GameInstance::Clear();
    EngineFixture::TearDown();
  }
  GameManager* gameManager = nullptr;
  engine::GameObject* camera = nullptr;
  InputManager* input = nullptr;
};

TEST_F(InputManagerTest, FieldsStartEmptyAndRight) {
  // Built without a game object, so no engine callback has run and the checks see the bare field
  // defaults.
  InputManager fresh;
  EXPECT_EQ(fresh.dominantHand, InputManager::DominantHand::Right);
  EXPECT_FALSE(fresh.dominantGripDowm || fresh.nonDominantGripDown || fresh.menuButtonDown);
  EXPECT_EQ(fresh.leftHandWorldRotation, engine::Quaternion::identity());
  EXPECT_EQ(engine::EnumName(InputManager::DominantHand::Left), "Left");
  // None is the zero value while the default is Right, so a zeroed field does not mean the default
  // hand.
  EXPECT_EQ(static_cast<int>(InputManager::DominantHand::None), 0);
}

// These kinds get no reader, so the hand objects given beforehand must survive Init and their
// transforms be taken from them. The same manager goes through all three kinds.
TEST_F(InputManagerTest, KindsWithoutHandControllersKeepTheSceneAnchorsAndGetNoReader) {
  for (HMDDeivceType kind : {HMDDeivceType::None, HMDDeivceType::PlaystationVR, HMDDeivceType::Steam}) {
    auto* right = engine::GameObject::Create("R");
    auto* left = engine::GameObject::Create("L");
    input->handModel_Right = right;
    input->handModel_Left = left;
    // Set to the other hand first, so that Right afterwards must come from Init. No save is
    // registered in this test.
    input->dominantHand = InputManager::DominantHand::Left;
    gameManager->currentHMDDevice = kind;
    input->Init();
    EXPECT_EQ(input->controllerReader(), nullptr) << engine::EnumName(kind);
    EXPECT_EQ(input->handModel_Right.get(), right);
    EXPECT_EQ(input->rightHandTrandform.get(), right->transform());
    EXPECT_EQ(input->leftHandTrandform.get(), left->transform());
    EXPECT_EQ(input->cameraTransform.get(), camera->transform());
    EXPECT_EQ(input->dominantHand, InputManager::DominantHand::Right);
    EXPECT_EQ(input->DetectedHMD(), engine::VRRuntime::ProductName());
    // Requests go nowhere and harm nothing.
    input->ControllerHapticTimeSet(BaseInputGetter::HapticHand::Both, 255, 0.1f);
    input->ControllerHapticOneShot(BaseInputGetter::HapticHand::Both, BaseInputGetter::ShotHapticPreset::Max, 0.1f);
    // With no reader attached, both haptic requests must end without reaching the runtime, so its
    // history stays empty.
    EXPECT_TRUE(engine::VRRuntime::VibrationHistory().empty());
  }
}

TEST_F(InputManagerTest, HandControllerKindsAddTheReaderAndTakeTheRigAnchors) {
  for (HMDDeivceType kind : {HMDDeivceType::OculusPC, HMDDeivceType::OculusQuest, HMDDeivceType::OculusQuest2}) {
    // Each kind starts from a fresh engine and a new manager. A reader added for the previous kind
    // would otherwise make the next check pass by itself.
    engine::Engine::Reset();
    SetUp();
    auto* rig = engine::GameObject::Create("PF_PlayerRig(Clone)");
    auto* space = engine::GameObject::Create("TrackingSpace", rig->transform());
    auto* right = engine::GameObject::Create("RightHandAnchor", space->transform());
    auto* left = engine::GameObject::Create("LeftHandAnchor", space->transform());
    // Init gets at the rig through this field and finds the two anchors below it. The manager's
    // own hand fields were left empty.
    gameManager->PlayerObject = rig;
    gameManager->currentHMDDevice = kind;
    input->Init();
    ASSERT_NE(input->controllerReader(), nullptr) << engine::EnumName(kind);
    // All three kinds share one reader type.
    EXPECT_EQ(input->controllerReader()->TypeName(), "OculusTouchInputGetter");
    EXPECT_EQ(input->handModel_Right.get(), right);
    EXPECT_EQ(input->leftHandTrandform.get(), left->transform());
    // The runtime now moves the anchors with the controllers.
    engine::VRRuntime::SetControllerPose(engine::VRHand::Left, {0, 1, 0}, engine::Quaternion::identity());
    RunFrames(2);
    EXPECT_EQ(left->transform()->localPosition(), engine::Vector3(0, 1, 0));
    // The same pose has to arrive twice: in the anchor, which the runtime moves, and in the
    // manager's own field, which is filled during the frames.
    EXPECT_EQ(input->leftHandLocalPosition, engine::Vector3(0, 1, 0));
    // Drops this pass's registrations before the next pass resets the engine and calls SetUp
    // again.
    GameInstance::Clear();
  }
}

TEST_F(InputManagerTest, TheSavedHandIsTakenAtInitAndAtEveryMasterScene) {
  auto* holder = engine::GameObject::Create("SaveHolder");
  // Inactive like the manager's holder, so only the explicit Init below starts the save.
  holder->SetActive(false);
  auto* save = holder->AddComponent<SaveDataManager>();
  save->Init();  // no file: a new game
  GameInstance::SetForTest(save);
  save->SetDominantHand(InputManager::DominantHand::Left);
  input->Init();
  EXPECT_EQ(input->dominantHand, InputManager::DominantHand::Left);
  // The title's options write the field directly; the next master scene takes the save again.
  input->dominantHand = InputManager::DominantHand::Right;
  // The field and the save now disagree, and None is not the default either, so the value read
  // after the next call can only have come from the save.
  save->SetDominantHand(InputManager::DominantHand::None);
  input->MasterSceneInit();
  EXPECT_EQ(input->dominantHand, InputManager::DominantHand::None);
}

}  // namespace

namespace {

// Compares type names as text, so a component can be looked for without including its header. An
// object without a match gives false.
bool HasComponentNamed(engine::GameObject* go, const std::string& type) {
  for (auto& c : go->components())
    if (c->TypeName() == type) return true;
  return false;
}

// One gamepad stands for both hands, so the two hand models and all four hand transforms must
// point at the same object. The debug and hand manager objects are switched off, while the pad
// stays active.
TEST_F(InputManagerTest, TheConsoleSetUpTakesTheDualShockAsBothHandsAndHidesTheHandObjects) {
  auto* pad = engine::GameObject::Create("DualShock4");
  auto* debug = engine::GameObject::Create("IngameDebugManager");
  auto* hands = engine::GameObject::Create("PlayerHandManager");
  input->InitPSVRInput();
  EXPECT_TRUE(HasComponentNamed(input->gameObject(), "PlayStationControllerInput"));
  EXPECT_EQ(input->handModel_Right.get(), pad);
  EXPECT_EQ(input->handModel_Left.get(), pad);
  for (engine::Transform* t : {input->rightHandTrandform.get(), input->leftHandTrandform.get(),
                               input->dominantTrandform.get(), input->nonDominantTrandform.get()})
    EXPECT_EQ(t, pad->transform());
  EXPECT_FALSE(debug->activeSelf());
  EXPECT_FALSE(hands->activeSelf());
  EXPECT_TRUE(pad->activeSelf());
}

// When the named objects do not exist, the input component is still added and the hands set
// earlier stay as they were. The log has to mention the missing gamepad, but not at error level.
TEST_F(InputManagerTest, TheConsoleSetUpWithoutItsObjectsWarnsAndKeepsTheHands) {
  auto* right = engine::GameObject::Create("R");
  input->handModel_Right = right;
  input->rightHandTrandform = right->transform();
  input->InitPSVRInput();
  EXPECT_TRUE(HasComponentNamed(input->gameObject(), "PlayStationControllerInput"));
  EXPECT_EQ(input->handModel_Right.get(), right);
  EXPECT_EQ(input->rightHandTrandform.get(), right->transform());
  EXPECT_TRUE(log.ContainsSubstring("DualShock4"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // Once is enough: a second call adds no second input component.
  input->InitPSVRInput();
  int inputs = 0;
  // Adds 1 for each component of that type, so a duplicate from the second call would give 2.
  for (auto& c : input->gameObject()->components()) inputs += c->TypeName() == "PlayStationControllerInput";
  EXPECT_EQ(inputs, 1);
}

}  // namespace
