/*
 * Drives the simulated headset through its setters and checks what game code would read back.
 * Buttons, axes, sticks and poses are set first and then taken in by a poll, either within
 * RunFrames or by calling Poll directly. Vibration and the mount and focus events are checked
 * straight after the call, with no frame between. The state is shared through static calls, so the
 * last tests also pin down what Engine::Reset clears and what it keeps.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/vr/VRRuntime.h"
#include "support/EngineFixture.h"

using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;

namespace {

class VRRuntimeTest : public testing_support::EngineFixture {};

// A button is set once and stays held until it is set again. Down and up are true only in the
// frame where the state differs from the frame before, while Get stays true for the whole hold.
TEST_F(VRRuntimeTest, ButtonEdgesLastOneFrameEach) {
  VRRuntime::SetButton(VRButton::One, VRHand::Right, true);
  RunFrames(1);
  EXPECT_TRUE(VRRuntime::GetDown(VRButton::One, VRHand::Right));
  EXPECT_TRUE(VRRuntime::Get(VRButton::One, VRHand::Right));
  EXPECT_FALSE(VRRuntime::GetUp(VRButton::One, VRHand::Right));
  // The same button on the other hand must not react.
  EXPECT_FALSE(VRRuntime::Get(VRButton::One, VRHand::Left));
  RunFrames(1);
  EXPECT_FALSE(VRRuntime::GetDown(VRButton::One, VRHand::Right));
  EXPECT_TRUE(VRRuntime::Get(VRButton::One, VRHand::Right));
  VRRuntime::SetButton(VRButton::One, VRHand::Right, false);
  RunFrames(1);
  EXPECT_TRUE(VRRuntime::GetUp(VRButton::One, VRHand::Right));
  EXPECT_FALSE(VRRuntime::Get(VRButton::One, VRHand::Right));
  RunFrames(1);
  EXPECT_FALSE(VRRuntime::GetUp(VRButton::One, VRHand::Right));
}

// The limit itself counts as pressed: 0.49 gives no press and 0.5 does. The analogue value stays
// readable unchanged beside the button made from it.
TEST_F(VRRuntimeTest, TriggerAndGripPressAtHalfTravel) {
  struct Case {
    float travel;
    bool pressed;
  };
  for (Case c : {Case{0.0f, false}, Case{0.49f, false}, Case{0.5f, true}, Case{1.0f, true}}) {
    VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, VRHand::Left, c.travel);
    VRRuntime::SetAxis1D(engine::VRAxis1D::HandTrigger, VRHand::Left, c.travel);
    // Polling directly takes in the new travel without running a whole frame.
    VRRuntime::Poll();
    EXPECT_EQ(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Left), c.pressed) << c.travel;
    EXPECT_EQ(VRRuntime::Get(VRButton::HandTrigger, VRHand::Left), c.pressed) << c.travel;
    EXPECT_FLOAT_EQ(VRRuntime::GetAxis1D(engine::VRAxis1D::IndexTrigger, VRHand::Left), c.travel);
  }
}

// Each stick axis is judged by itself with the limit included, so a diagonal gives two directions
// at once: (0.6, 0.6) is up and right, (-0.5, -0.5) is down and left. At -0.49 nothing is pressed.
TEST_F(VRRuntimeTest, StickDirectionsAtHalfDeflection) {
  struct Case {
    engine::Vector2 stick;
    bool up, down, left, right;
  };
  const Case cases[] = {
      {{0, 0}, false, false, false, false},   {{0, 0.5f}, true, false, false, false},
      {{0, -0.49f}, false, false, false, false}, {{-0.7f, 0}, false, false, true, false},
      {{0.6f, 0.6f}, true, false, false, true}, {{-0.5f, -0.5f}, false, true, true, false},
  };
  for (const Case& c : cases) {
    VRRuntime::SetThumbstick(VRHand::Right, c.stick);
    VRRuntime::Poll();
    EXPECT_EQ(VRRuntime::Get(VRButton::ThumbstickUp, VRHand::Right), c.up);
    EXPECT_EQ(VRRuntime::Get(VRButton::ThumbstickDown, VRHand::Right), c.down);
    EXPECT_EQ(VRRuntime::Get(VRButton::ThumbstickLeft, VRHand::Right), c.left);
    EXPECT_EQ(VRRuntime::Get(VRButton::ThumbstickRight, VRHand::Right), c.right);
  }
}

TEST_F(VRRuntimeTest, AnchorsFollowTheirDevicesOnceTracked) {
  auto* rig = engine::GameObject::Create("TrackingSpace");
  // Moving the rig to x = 10 separates world from local positions: a head pose at x = 0 must put
  // the eye anchor at world x = 10.
  rig->transform()->SetPosition({10, 0, 0});
  auto* eye = engine::GameObject::Create("CenterEyeAnchor", rig->transform());
  auto* right = engine::GameObject::Create("RightHandAnchor", rig->transform());
  auto* left = engine::GameObject::Create("LeftHandAnchor", rig->transform());
  // A placement no device reports, so any write to this anchor would show.
  left->transform()->SetLocalPosition({-1, -1, -1});
  VRRuntime::SetTrackingAnchors(eye->transform(), right->transform(), left->transform());

  VRRuntime::SetHeadPose({0, 1.6f, 0}, engine::Quaternion::identity());
  VRRuntime::SetControllerPose(VRHand::Right, {0.3f, 1.2f, 0.2f}, engine::Quaternion::Euler(0, 90, 0));
  RunFrames(1);
  EXPECT_EQ(eye->transform()->position(), engine::Vector3(10, 1.6f, 0));
  EXPECT_EQ(right->transform()->localPosition(), engine::Vector3(0.3f, 1.2f, 0.2f));
  EXPECT_EQ(VRRuntime::GetLocalControllerPosition(VRHand::Right), engine::Vector3(0.3f, 1.2f, 0.2f));
  // The left controller never reported a pose: its anchor keeps the rig's placement.
  EXPECT_EQ(left->transform()->localPosition(), engine::Vector3(-1, -1, -1));

  engine::Object::DestroyImmediate(right);
  RunFrames(1);  // a destroyed anchor is skipped
  // The runtime was given this anchor before it was destroyed, and must now answer null instead of
  // handing out the dead transform.
  EXPECT_EQ(VRRuntime::RightHandAnchor(), nullptr);
}

TEST_F(VRRuntimeTest, VibrationIsRecordedAndClamped) {
  // Two frames run first so that the recorded frame number, 2, differs from a counter that was
  // never filled in.
  RunFrames(2);
  VRRuntime::SetControllerVibration(0.5f, 2.0f, VRHand::Left);
  // The second value, 2.0, is limited to 1.0, while 0.5 is within range and passes unchanged.
  EXPECT_EQ(VRRuntime::ControllerVibration(VRHand::Left), (engine::VRVibration{0.5f, 1.0f}));
  EXPECT_EQ(VRRuntime::ControllerVibration(VRHand::Right), (engine::VRVibration{0, 0}));
  // The entry is read by index below, so an empty history has to stop the test here.
  ASSERT_EQ(VRRuntime::VibrationHistory().size(), 1u);
  EXPECT_EQ(VRRuntime::VibrationHistory()[0].frame, 2);
  EXPECT_EQ(VRRuntime::VibrationHistory()[0].hand, VRHand::Left);
}

TEST_F(VRRuntimeTest, MountAndFocusEventsFireOnChangeOnly) {
  std::vector<std::string> seen;
  VRRuntime::OnHMDMounted([&] { seen.push_back("mounted"); });
  VRRuntime::OnHMDUnmounted([&] { seen.push_back("unmounted"); });
  VRRuntime::OnInputFocusAcquired([&] { seen.push_back("focus"); });
  VRRuntime::OnInputFocusLost([&] { seen.push_back("nofocus"); });
  VRRuntime::SetHMDMounted(true);  // already mounted
  VRRuntime::SetHMDMounted(false);
  VRRuntime::SetInputFocus(false);
  VRRuntime::SetInputFocus(true);
  VRRuntime::SetHMDMounted(true);
  // Five calls give four entries, because the first one repeated the state already in force. The
  // order is that of the calls.
  EXPECT_EQ(seen, (std::vector<std::string>{"unmounted", "nofocus", "focus", "mounted"}));
  EXPECT_TRUE(VRRuntime::HasInputFocus());

  engine::Engine::Reset();  // handlers do not outlive the run
  // The headset was mounted before the reset, so a handler that survived would add a fifth entry.
  VRRuntime::SetHMDMounted(false);
  EXPECT_EQ(seen.size(), 4u);
}

// A reset drops held buttons and handlers but keeps the headset code and product name, which count
// as settings of the whole run.
TEST_F(VRRuntimeTest, ResetKeepsTheRunsHeadsetSettings) {
  VRRuntime::SetSystemHeadsetCode(4099);
  VRRuntime::SetProductName("Test Rift");
  VRRuntime::SetButton(VRButton::Two, VRHand::Left, true);
  VRRuntime::SetRecenteredPoseHandler([] {});
  engine::Engine::Reset();
  // A button that survived the reset would show only once polled, so a frame runs before the
  // checks.
  RunFrames(1);
  EXPECT_EQ(VRRuntime::SystemHeadsetCode(), 4099);
  EXPECT_EQ(VRRuntime::ProductName(), "Test Rift");
  EXPECT_FALSE(VRRuntime::Get(VRButton::Two, VRHand::Left));
  EXPECT_FALSE(VRRuntime::HasRecenteredPoseHandler());
  // Since a reset keeps these two settings, the test has to put them back itself or its own values
  // would reach later tests in the same process.
  VRRuntime::SetSystemHeadsetCode(9);
  VRRuntime::SetProductName("Simulated Quest");
}

}  // namespace
