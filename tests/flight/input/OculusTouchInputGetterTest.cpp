/*
 * Plays controller state into VRRuntime, steps frames with RunFrames, and checks what the reader
 * leaves in InputManager's fields and which vibration each controller ends up with. A button, axis
 * or pose set on VRRuntime shows up after the next frame, both in the raw left and right fields
 * and in the dominant and non-dominant ones. Haptic requests travel the other way, from
 * InputManager to the device: they take hold without waiting for a frame, but need frames to pass
 * before they run out. The headset kind must be set before Init, because Init decides from it
 * whether a reader is added.
 */
#include <gtest/gtest.h>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/GameObject.h"
#include "engine/vr/VRRuntime.h"
#include "flight/input/OculusTouchInputGetter.h"
#include "support/EngineFixture.h"

using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;
using Hand = OculusTouchInputGetter::HapticHand;
using Preset = OculusTouchInputGetter::ShotHapticPreset;
using Dominant = InputManager::DominantHand;

namespace {

class ReaderTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    rightAnchor = engine::GameObject::Create("RightHandAnchor");
    leftAnchor = engine::GameObject::Create("LeftHandAnchor");
    // The anchors differ only in x, 1 against -1, so a mix-up of the hands shows in the world
    // position and transform checks.
    rightAnchor->transform()->SetPosition({1, 2, 3});
    leftAnchor->transform()->SetPosition({-1, 2, 3});
    auto* go = engine::GameObject::Create("InputManager");
    input = go->AddComponent<InputManager>();
    input->handModel_Right = rightAnchor;
    input->handModel_Left = leftAnchor;
    gameManager = MakeGameManager();
    gameManager->currentHMDDevice = HMDDeivceType::OculusQuest2;
    GameInstance::SetForTest(input);
    input->Init();  // adds the reader on this headset kind
    reader = go->GetComponent<OculusTouchInputGetter>();
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(input->controllerReader(), reader);
    RunFrames(1);  // the reader starts
    // Drops whatever was recorded during start-up, so a test can take an empty history as proof
    // that its own requests set nothing.
    VRRuntime::ClearVibrationHistory();
  }
  void TearDown() override {
    // The registered entries point at this test's components, so they are cleared before the
    // engine fixture tears down.
    GameInstance::Clear();
    EngineFixture::TearDown();
  }
  // A game manager whose Awake never runs (its object stays inactive).
  GameManager* MakeGameManager() {
    auto* holder = engine::GameObject::Create("GameManagerHolder");
    // The order matters: switching the object off after AddComponent could be too late to keep
    // Awake from running.
    holder->SetActive(false);
    auto* gm = holder->AddComponent<GameManager>();
    GameInstance::SetForTest(gm);
    return gm;
  }
  engine::VRVibration Right() const { return VRRuntime::ControllerVibration(VRHand::Right); }
  engine::VRVibration Left() const { return VRRuntime::ControllerVibration(VRHand::Left); }

  engine::GameObject* rightAnchor = nullptr;
  engine::GameObject* leftAnchor = nullptr;
  InputManager* input = nullptr;
  OculusTouchInputGetter* reader = nullptr;
  GameManager* gameManager = nullptr;
};

TEST_F(ReaderTest, RunsBeforeEveryOtherComponent) {
  // A lower order runs earlier, so components with the default order find the fields already
  // filled for the current frame.
  EXPECT_LT(reader->ExecutionOrder(), engine::Component().ExecutionOrder());
  EXPECT_EQ(reader->inputManager.get(), input);
}

TEST_F(ReaderTest, TriggerEdgesAndLevelsReachTheRawAndDominantGroups) {
  // Only the analog value is set, and the pressed state follows from it. 0.8 counts as pressed and
  // the 0.2 further down as released, so the limit lies between them, while the axis fields carry
  // the value unchanged either way.
  VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, VRHand::Right, 0.8f);
  RunFrames(1);
  EXPECT_TRUE(input->rightHandTriggerDown);
  EXPECT_TRUE(input->rightHandTriggerPress);
  EXPECT_FLOAT_EQ(input->rightHandTriggerAxis1D, 0.8f);
  EXPECT_TRUE(input->dominantTriggerDown);
  EXPECT_FALSE(input->nonDominantTriggerPress);
  EXPECT_FALSE(input->leftHandTriggerPress);
  // The trigger is still held in this second frame: down lasts a single frame, press stays.
  RunFrames(1);
  EXPECT_FALSE(input->rightHandTriggerDown);
  EXPECT_TRUE(input->dominantTriggerPress);
  VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, VRHand::Right, 0.2f);
  RunFrames(1);
  EXPECT_TRUE(input->dominantTriggerUp);
  EXPECT_FALSE(input->dominantTriggerPress);
  EXPECT_FLOAT_EQ(input->dominantTriggerAxis1D, 0.2f);
}

TEST_F(ReaderTest, EveryControlMapsToItsFields) {
  // The dominant hand is still at its starting value, right, so left controls are expected in the
  // non-dominant fields and right controls in the dominant ones.
  VRRuntime::SetButton(VRButton::HandTrigger, VRHand::Left, true);
  VRRuntime::SetButton(VRButton::One, VRHand::Left, true);
  VRRuntime::SetButton(VRButton::Two, VRHand::Right, true);
  VRRuntime::SetButton(VRButton::ThumbstickClick, VRHand::Left, true);
  VRRuntime::SetButton(VRButton::ThumbNear, VRHand::Right, true);
  VRRuntime::SetButton(VRButton::Menu, VRHand::Left, true);
  VRRuntime::SetControllerPose(VRHand::Left, {0.1f, 0.2f, 0.3f}, engine::Quaternion::Euler(0, 90, 0));
  RunFrames(1);
  EXPECT_TRUE(input->leftHandGripDowm);
  EXPECT_TRUE(input->nonDominantGripDown);
  // The grip was set as a button, with no axis value given, and its axis still reads the full 1.
  EXPECT_FLOAT_EQ(input->nonDominantGripAxis1D, 1.0f);
  EXPECT_TRUE(input->leftHandButtonOneDown);
  EXPECT_TRUE(input->nonDominantButtonOnePress);
  EXPECT_TRUE(input->rightHandButtonTwoDown);
  EXPECT_TRUE(input->dominantButtonTwoPress);
  EXPECT_TRUE(input->leftHandThumbPadClickDown);
  EXPECT_TRUE(input->rightHandThumbPadTouchDown);
  EXPECT_TRUE(input->dominantThumbPadTouchPress);
  EXPECT_TRUE(input->menuButtonDown);
  EXPECT_TRUE(input->menuButtonPress);
  // Local positions come from the controller pose and world positions from the anchors: the left
  // hand reads (0.1, 0.2, 0.3) locally but (-1, 2, 3) in the world.
  EXPECT_EQ(input->leftHandLocalPosition, engine::Vector3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(input->nonDominantLocalPosition, engine::Vector3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(input->rightHandWorldPosition, engine::Vector3(1, 2, 3));
  EXPECT_EQ(input->dominantTrandform.get(), rightAnchor->transform());
  EXPECT_EQ(input->nonDominantTrandform.get(), leftAnchor->transform());
  EXPECT_EQ(input->leftHandWorldPosition, engine::Vector3(-1, 2, 3));
  RunFrames(1);
  EXPECT_FALSE(input->menuButtonDown);
  VRRuntime::SetButton(VRButton::Menu, VRHand::Left, false);
  RunFrames(1);
  EXPECT_TRUE(input->menuButtonUp);
}

TEST_F(ReaderTest, DiagonalStickSetsTwoFlicksAndRotationVec3StaysZero) {
  // Both parts of the stick, 0.6 to the right and 0.55 up, are past the flick limit, so two
  // directions are set together. They are checked on the second frame of the held stick.
  VRRuntime::SetThumbstick(VRHand::Right, {0.6f, 0.55f});
  // The pose is turned about all three axes, so a rotation vector that followed it could not be
  // zero.
  VRRuntime::SetControllerPose(VRHand::Right, {}, engine::Quaternion::Euler(30, 40, 50));
  RunFrames(2);
  EXPECT_TRUE(input->rightHandThumbPadFlickUp);
  EXPECT_TRUE(input->rightHandThumbPadFlickRight);
  EXPECT_FALSE(input->rightHandThumbPadFlickDown);
  EXPECT_FALSE(input->rightHandThumbPadFlickLeft);
  EXPECT_TRUE(input->dominantThumbPadFlickUp);
  for (auto v : {input->dominantRotationVec3, input->nonDominantRotationVec3, input->rightHandRotationVec3,
                 input->leftHandRotationVec3})
    EXPECT_EQ(v, engine::Vector3::zero());
}

TEST_F(ReaderTest, DominantHandChoosesWhichControllerFeedsWhichGroup) {
  VRRuntime::SetButton(VRButton::IndexTrigger, VRHand::Left, true);
  RunFrames(1);
  EXPECT_FALSE(input->dominantTriggerPress);
  EXPECT_TRUE(input->nonDominantTriggerPress);

  // The left trigger stays held; only the setting changes, and one frame later the press has moved
  // to the other group.
  input->dominantHand = Dominant::Left;
  RunFrames(1);
  EXPECT_TRUE(input->dominantTriggerPress);
  EXPECT_FALSE(input->nonDominantTriggerPress);
  EXPECT_EQ(input->dominantTrandform.get(), leftAnchor->transform());
  EXPECT_TRUE(input->leftHandTriggerPress);  // raw groups keep their meaning
  EXPECT_FALSE(input->rightHandTriggerPress);

  // None: the two mapped groups keep their last values; the raw groups still follow.
  input->dominantHand = Dominant::None;
  VRRuntime::SetButton(VRButton::IndexTrigger, VRHand::Left, false);
  RunFrames(1);
  EXPECT_TRUE(input->dominantTriggerPress);
  EXPECT_FALSE(input->leftHandTriggerPress);
  EXPECT_TRUE(input->leftHandTriggerUp);
}

TEST_F(ReaderTest, SceneChangeBlanksButtonsAndAxesButNotPoses) {
  GameManager* gm = gameManager;
  // Loading is on before any control is set, so the presses begin while input is already blanked.
  gm->IsLoading = true;
  VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, VRHand::Right, 1.0f);
  VRRuntime::SetAxis1D(engine::VRAxis1D::HandTrigger, VRHand::Left, 0.9f);
  VRRuntime::SetThumbstick(VRHand::Left, {0, -1});
  VRRuntime::SetButton(VRButton::Menu, VRHand::Left, true);
  VRRuntime::SetControllerPose(VRHand::Right, {0, 1, 0}, engine::Quaternion::identity());
  // The first frame is the one in which the presses begin, the next two see them merely held, so
  // both a leaked edge and a leaked level would be caught.
  for (int i = 0; i < 3; ++i) {
    RunFrames(1);
    for (const auto& g : {input->dominantGroup(), input->nonDominantGroup(), input->rightHandGroup(), input->leftHandGroup()}) {
      EXPECT_FALSE(g.TriggerDown || g.TriggerPress || g.TriggerUp || g.GripDowm || g.GripPress || g.ThumbPadFlickDown);
      EXPECT_EQ(g.TriggerAxis1D, 0.0f);
      EXPECT_EQ(g.GripAxis1D, 0.0f);
    }
    EXPECT_FALSE(input->menuButtonDown || input->menuButtonPress);
    EXPECT_EQ(input->rightHandLocalPosition, engine::Vector3(0, 1, 0));
  }
  // The trigger held across the end of the change: pressed from the next frame, never down.
  gm->IsLoading = false;
  // The down edge fell in the first loading frame and is not raised again later, because the
  // trigger has not been released since.
  RunFrames(1);
  EXPECT_TRUE(input->dominantTriggerPress);
  EXPECT_FALSE(input->dominantTriggerDown);
}

TEST_F(ReaderTest, WithoutTheRightAnchorReadingIsSkippedButTimersRun) {
  // The left anchor is still in place, so one missing anchor is enough to stop the reading.
  input->handModel_Right = nullptr;
  VRRuntime::SetButton(VRButton::One, VRHand::Right, true);
  input->ControllerHapticOneShot(Hand::Right, Preset::Max, 0.05f);
  // Ten frames are about 0.139 s, well past the 0.05 s pulse, so the zero below shows that its
  // timer kept counting.
  RunFrames(10);
  EXPECT_FALSE(input->rightHandButtonOnePress);
  EXPECT_EQ(Right(), (engine::VRVibration{0, 0}));
}

TEST_F(ReaderTest, LevelVibrationLastsWhileRequestedAndStopsAfterTwoTenths) {
  // 100 frames are about 1.39 s, far longer than one request lasts, so the vibration survives only
  // because each new request restarts the countdown.
  for (int i = 0; i < 100; ++i) {
    input->ControllerHapticTimeSet(Hand::Both, 120, 0.1f);
    RunFrames(1);
  }
  EXPECT_FLOAT_EQ(Right().amplitude, 120.0f / 255.0f);
  EXPECT_FLOAT_EQ(Left().frequency, 120.0f / 255.0f);
  // No more requests: at 1/72 s a frame, 14 frames are 0.194 s and 15 are 0.208 s (the
  // last frame of the loop was the first of them).
  RunFrames(13);
  // Still on at 0.194 s although the requests passed 0.1, so that argument does not shorten a
  // level vibration.
  EXPECT_GT(Right().amplitude, 0.0f);
  RunFrames(1);
  EXPECT_EQ(Right(), (engine::VRVibration{0, 0}));
  EXPECT_EQ(Left(), (engine::VRVibration{0, 0}));
  EXPECT_FALSE(reader->isRHandVibrating);
}

TEST_F(ReaderTest, LevelVibrationFollowsRealTimeWhileTheGameIsPaused) {
  // Scaled time stands still from here, so a stop after 15 frames (0.208 s) can only come from
  // unscaled time. The scale is set through a static call rather than on this fixture's objects,
  // hence the reset at the end.
  engine::Time::SetTimeScale(0);
  input->ControllerHapticTimeSet(Hand::Right, 255, 0);
  RunFrames(15);
  EXPECT_EQ(Right(), (engine::VRVibration{0, 0}));
  engine::Time::SetTimeScale(1);
}

TEST_F(ReaderTest, PowerZeroStopsAtOnceAndPowerIsClampedNotWrapped) {
  input->ControllerHapticTimeSet(Hand::Right, 250, 0);
  EXPECT_FLOAT_EQ(Right().amplitude, 250.0f / 255.0f);
  input->ControllerHapticTimeSet(Hand::Right, 0, 0);
  EXPECT_EQ(Right(), (engine::VRVibration{0, 0}));
  // Twenty frames (0.278 s) go past the 0.2 s of the first request, showing that nothing left over
  // from it touches the device again.
  RunFrames(20);
  EXPECT_EQ(Right(), (engine::VRVibration{0, 0}));

  // Cut to a byte, 300 would become 44 (about 0.17) and -5 would become 251 (about 0.98). Clamping
  // gives 255 and 0 instead, which are 1 and 0 on the device.
  input->ControllerHapticTimeSet(Hand::Right, 300, 0);
  EXPECT_FLOAT_EQ(Right().amplitude, 1.0f);
  input->ControllerHapticTimeSet(Hand::Left, -5, 0);
  EXPECT_EQ(Left(), (engine::VRVibration{0, 0}));
}

TEST_F(ReaderTest, PulsePresetsAndTheirDeviceValues) {
  struct Case {
    Hand hand;
    Preset preset;
    // Each pair is frequency, then amplitude, so {0, 0.75} is a pulse that sets the amplitude
    // alone.
    engine::VRVibration right, left;
  };
  const Case cases[] = {
      {Hand::Both, Preset::Max, {1, 1}, {1, 1}},
      {Hand::Both, Preset::High, {0.75f, 0.75f}, {0.75f, 0.75f}},
      {Hand::Dominant, Preset::Low, {0.2f, 0.2f}, {0, 0}},
      {Hand::NonDominant, Preset::Mid, {0, 0}, {0.5f, 0.5f}},
      {Hand::Right, Preset::High, {0, 0.75f}, {0, 0}},  // a named hand: amplitude only
      {Hand::Left, Preset::Max, {0, 0}, {0, 1}},
  };
  // The cases share one reader, so each must bring both controllers back to zero before the next
  // begins. With the right hand dominant, Dominant reaches only the right controller and
  // NonDominant only the left.
  for (const Case& c : cases) {
    input->ControllerHapticOneShot(c.hand, c.preset, 0.05f);
    EXPECT_EQ(Right(), c.right) << engine::EnumName(c.hand) << " " << engine::EnumName(c.preset);
    EXPECT_EQ(Left(), c.left) << engine::EnumName(c.hand) << " " << engine::EnumName(c.preset);
    RunFrames(5);  // 0.069 s: the pulse has ended
    EXPECT_EQ(Right(), (engine::VRVibration{0, 0}));
    EXPECT_EQ(Left(), (engine::VRVibration{0, 0}));
  }
  // An unknown preset keeps the previous strength.
  input->ControllerHapticOneShot(Hand::Both, Preset::Mid, 0.05f);
  // 7 matches no named preset, so the 0.5 set by the Mid request just before it stays in use.
  input->ControllerHapticOneShot(Hand::Both, static_cast<Preset>(7), 0.05f);
  EXPECT_FLOAT_EQ(reader->frequency, 0.5f);
}

TEST_F(ReaderTest, LevelRequestDuringAPulseChangesNothingOnTheDevice) {
  input->ControllerHapticOneShot(Hand::Both, Preset::Low, 0.1f);
  // The running pulse wins: the controller stays at 0.2 instead of rising to 1. The same request
  // made after the pulse has ended takes effect at once.
  input->ControllerHapticTimeSet(Hand::Right, 255, 0);
  EXPECT_EQ(Right(), (engine::VRVibration{0.2f, 0.2f}));
  EXPECT_TRUE(reader->isRHandVibrating);
  RunFrames(8);  // 0.111 s: the pulse ends and sets 0
  EXPECT_EQ(Right(), (engine::VRVibration{0, 0}));
  input->ControllerHapticTimeSet(Hand::Right, 255, 0);
  EXPECT_EQ(Right(), (engine::VRVibration{1, 1}));
}

TEST_F(ReaderTest, PulseLengthIsSharedByBothHands) {
  input->ControllerHapticOneShot(Hand::Right, Preset::Max, 1.0f);
  RunFrames(3);
  // This replaces the shared length of 1.0 with 0.1, while each hand keeps its own elapsed time.
  // The right hand has already run 3 frames and ends on its 8th (0.111 s); the left ends on its
  // own 8th, three frames after that.
  input->ControllerHapticOneShot(Hand::Left, Preset::Max, 0.1f);
  // The right pulse now ends once 0.1 s have passed since its own start (8 frames).
  RunFrames(4);
  EXPECT_GT(Right().amplitude, 0.0f);
  RunFrames(1);
  EXPECT_EQ(Right(), (engine::VRVibration{0, 0}));
  EXPECT_GT(Left().amplitude, 0.0f);
  RunFrames(3);
  EXPECT_EQ(Left(), (engine::VRVibration{0, 0}));
}

TEST_F(ReaderTest, DominantRequestsDoNothingWithoutADominantHand) {
  input->dominantHand = Dominant::None;
  input->ControllerHapticOneShot(Hand::Dominant, Preset::Max, 0.1f);
  input->ControllerHapticTimeSet(Hand::NonDominant, 255, 0.1f);
  // An empty history means that no vibration was set at all; reading zeros would also pass if one
  // had been set and then stopped.
  EXPECT_TRUE(VRRuntime::VibrationHistory().empty());
  input->dominantHand = Dominant::Left;
  input->ControllerHapticOneShot(Hand::Dominant, Preset::Max, 0.1f);
  EXPECT_EQ(Left(), (engine::VRVibration{1, 1}));
  EXPECT_EQ(Right(), (engine::VRVibration{0, 0}));
}

}  // namespace
