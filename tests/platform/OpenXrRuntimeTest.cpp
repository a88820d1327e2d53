// The headset through OpenXR: what its poses, session states and vibration mean to the game,
// and a machine without a runtime keeping the simulated headset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/Math.h"
#include "engine/vr/VRRuntime.h"
#include "platform/xr/OpenXrRuntime.h"
#include "support/EngineFixture.h"

namespace {

using platform::FromXr;

TEST(OpenXrPoses, PositionsAndTurnsComeIntoTheEnginesLeftHandedSpace) {
  // A point ahead of the head (OpenXR's -z) is ahead in the engine (+z).
  const engine::Vector3 ahead = FromXr(XrVector3f{0.5f, 1.6f, -2.0f});
  EXPECT_EQ(ahead.x, 0.5f);
  EXPECT_EQ(ahead.y, 1.6f);
  EXPECT_EQ(ahead.z, 2.0f);
  // Turns: the head turned to look right, up, and rolled, in each space; the engine's
  // rotation of its forward and up axes must land where OpenXR's rotation puts them.
  struct Case {
    const char* what;
    XrQuaternionf q;
  } cases[] = {
      {"yaw", {0, std::sin(-0.4f), 0, std::cos(-0.4f)}},
      {"pitch", {std::sin(0.3f), 0, 0, std::cos(0.3f)}},
      {"roll", {0, 0, std::sin(0.5f), std::cos(0.5f)}},
      {"mixed", {0.2f, -0.3f, 0.1f, std::sqrt(1 - 0.04f - 0.09f - 0.01f)}},
  };
  auto rotateXr = [](const XrQuaternionf& q, engine::Vector3 v) {
    // v' = q v q*, in OpenXR's own space.
    const engine::Quaternion e{q.x, q.y, q.z, q.w};
    return e * v;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Quaternion turned = FromXr(c.q);
    for (engine::Vector3 axis : {engine::Vector3{0, 0, -1}, engine::Vector3{0, 1, 0}, engine::Vector3{1, 0, 0}}) {
      const engine::Vector3 inXr = rotateXr(c.q, axis);
      const engine::Vector3 expected{inXr.x, inXr.y, -inXr.z};
      const engine::Vector3 got = turned * engine::Vector3{axis.x, axis.y, -axis.z};
      EXPECT_NEAR(got.x, expected.x, 1e-5);
      EXPECT_NEAR(got.y, expected.y, 1e-5);
      EXPECT_NEAR(got.z, expected.z, 1e-5);
    }
  }
}

TEST(OpenXrSession, OnlyAFocusedSessionHasTheInputAndAVisibleOneIsStillWorn) {
  const std::pair<XrSessionState, platform::HeadsetPresence> cases[] = {
      {XR_SESSION_STATE_IDLE, {false, false}},     {XR_SESSION_STATE_READY, {false, false}},
      {XR_SESSION_STATE_SYNCHRONIZED, {false, false}}, {XR_SESSION_STATE_VISIBLE, {true, false}},
      {XR_SESSION_STATE_FOCUSED, {true, true}},    {XR_SESSION_STATE_STOPPING, {false, false}},
      {XR_SESSION_STATE_LOSS_PENDING, {false, false}}, {XR_SESSION_STATE_EXITING, {false, false}},
  };
  for (const auto& [state, presence] : cases) EXPECT_EQ(platform::PresenceFor(state), presence) << state;
}

TEST(OpenXrVibration, TheGamesSettingIsClampedAndBoundedForTheRuntime) {
  struct Case {
    engine::VRVibration in;
    float amplitude;
    float hz;
    XrDuration duration;
  } cases[] = {
      {{0.5f, 0.8f}, 0.8f, 160.0f, platform::kLongestPulse},
      {{1.0f, 1.0f}, 1.0f, platform::kHighestFrequencyHz, platform::kLongestPulse},
      {{0.0f, 0.3f}, 0.3f, 0.0f, platform::kLongestPulse},  // the runtime's own frequency
      {{2.0f, 7.0f}, 1.0f, platform::kHighestFrequencyHz, platform::kLongestPulse},
      {{0.5f, 0.0f}, 0.0f, 0.0f, 0},  // off
      {{0.5f, -1.0f}, 0.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    const platform::HapticPulse p = platform::PulseFor(c.in);
    EXPECT_FLOAT_EQ(p.amplitude, c.amplitude);
    EXPECT_FLOAT_EQ(p.frequencyHz, c.hz);
    EXPECT_EQ(p.duration, c.duration);
  }
}

class OpenXrStartTest : public testing_support::EngineFixture {};

TEST_F(OpenXrStartTest, WithoutARuntimeStartSaysSoAndTheSimulatedHeadsetStays) {
  const char* old = std::getenv("XR_RUNTIME_JSON");
  const std::string kept = old ? old : "";
  ::setenv("XR_RUNTIME_JSON", (dataDir / "no-runtime.json").c_str(), 1);
  std::string why;
  auto rt = platform::OpenXrRuntime::Start(why);
  if (old) ::setenv("XR_RUNTIME_JSON", kept.c_str(), 1);
  else ::unsetenv("XR_RUNTIME_JSON");
  EXPECT_EQ(rt, nullptr);
  EXPECT_NE(why.find("no OpenXR runtime"), std::string::npos) << why;
  EXPECT_FALSE(engine::VRRuntime::HasFeeder());
  engine::VRRuntime::SetButton(engine::VRButton::IndexTrigger, engine::VRHand::Right, true);
  RunFrames(1);
  EXPECT_TRUE(engine::VRRuntime::GetDown(engine::VRButton::IndexTrigger, engine::VRHand::Right));
}

TEST_F(OpenXrStartTest, AVibrationListenerHearsTheClampedSettingAsTheGameMakesIt) {
  std::vector<std::pair<engine::VRHand, engine::VRVibration>> heard;
  engine::VRRuntime::SetVibrationListener([&](engine::VRHand h, engine::VRVibration v) { heard.push_back({h, v}); });
  engine::VRRuntime::SetControllerVibration(0.5f, 3.0f, engine::VRHand::Left);
  engine::VRRuntime::SetControllerVibration(0, 0, engine::VRHand::Left);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].first, engine::VRHand::Left);
  EXPECT_EQ(heard[0].second, (engine::VRVibration{0.5f, 1.0f}));
  EXPECT_EQ(heard[1].second, (engine::VRVibration{0, 0}));
  // The engine's reset drops the listener with the rest of the runtime.
  engine::Engine::Reset();
  engine::VRRuntime::SetControllerVibration(1, 1, engine::VRHand::Right);
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace

#ifdef BROOM_TEST_XR_RUNTIME
#include <dlfcn.h>

#include <fstream>

namespace {

// The game against the tests' own OpenXR runtime, loaded by the real loader through its
// manifest; the test plays the headset through the runtime's test functions.
class OpenXrSessionTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    lib = dlopen(BROOM_TEST_XR_RUNTIME, RTLD_NOW);
    ASSERT_NE(lib, nullptr) << dlerror();
    setControl = reinterpret_cast<void (*)(const char*, float)>(dlsym(lib, "test_xr_set_control"));
    setPose = reinterpret_cast<void (*)(const char*, const float*, const float*)>(dlsym(lib, "test_xr_set_pose"));
    pushState = reinterpret_cast<void (*)(int)>(dlsym(lib, "test_xr_push_state"));
    pushRecentre = reinterpret_cast<void (*)()>(dlsym(lib, "test_xr_push_recentre"));
    hapticCount = reinterpret_cast<int (*)()>(dlsym(lib, "test_xr_haptic_count"));
    haptic = reinterpret_cast<void (*)(int, char*, int, float*, float*, long long*, int*)>(dlsym(lib, "test_xr_haptic"));
    reinterpret_cast<void (*)()>(dlsym(lib, "test_xr_reset"))();
    const auto manifest = dataDir / "runtime.json";
    std::ofstream(manifest) << R"({"file_format_version": "1.0.0", "runtime": {"name": "test runtime", "library_path": ")"
                            << BROOM_TEST_XR_RUNTIME << "\"}}\n";
    ::setenv("XR_RUNTIME_JSON", manifest.c_str(), 1);
    std::string why;
    rt = platform::OpenXrRuntime::Start(why);
    ASSERT_TRUE(rt) << why;
    rt->Install();
  }
  void TearDown() override {
    rt.reset();
    ::unsetenv("XR_RUNTIME_JSON");
    if (lib) dlclose(lib);
    EngineFixture::TearDown();
  }
  bool Focused() {
    return RunUntil([&] { return rt->sessionState() == XR_SESSION_STATE_FOCUSED; }, 20);
  }

  void* lib = nullptr;
  void (*setControl)(const char*, float) = nullptr;
  void (*setPose)(const char*, const float*, const float*) = nullptr;
  void (*pushState)(int) = nullptr;
  void (*pushRecentre)() = nullptr;
  int (*hapticCount)() = nullptr;
  void (*haptic)(int, char*, int, float*, float*, long long*, int*) = nullptr;
  std::unique_ptr<platform::OpenXrRuntime> rt;
};

using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;

TEST_F(OpenXrSessionTest, TheSessionReachesFocusAndTheControllersReadAsTheSimulatedHeadsetGivesThem) {
  ASSERT_TRUE(Focused());
  int lost = 0;
  auto sub = VRRuntime::OnInputFocusLost([&] { ++lost; });
  EXPECT_TRUE(VRRuntime::HasInputFocus());
  EXPECT_TRUE(VRRuntime::IsHMDMounted());
  EXPECT_EQ(VRRuntime::ProductName(), "Test headset");

  struct Case {
    const char* path;
    float value;
    VRButton button;
    VRHand hand;
  } cases[] = {
      {"/user/hand/right/input/trigger/value", 1.0f, VRButton::IndexTrigger, VRHand::Right},
      {"/user/hand/left/input/squeeze/value", 0.8f, VRButton::HandTrigger, VRHand::Left},
      {"/user/hand/right/input/a/click", 1, VRButton::One, VRHand::Right},
      {"/user/hand/left/input/x/click", 1, VRButton::One, VRHand::Left},
      {"/user/hand/right/input/b/click", 1, VRButton::Two, VRHand::Right},
      {"/user/hand/left/input/y/click", 1, VRButton::Two, VRHand::Left},
      {"/user/hand/right/input/thumbstick/click", 1, VRButton::ThumbstickClick, VRHand::Right},
      {"/user/hand/left/input/thumbstick/touch", 1, VRButton::ThumbNear, VRHand::Left},
      {"/user/hand/left/input/menu/click", 1, VRButton::Menu, VRHand::Left},
      {"/user/hand/right/input/thumbstick/x", 0.9f, VRButton::ThumbstickRight, VRHand::Right},
      {"/user/hand/left/input/thumbstick/y", -0.7f, VRButton::ThumbstickDown, VRHand::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    setControl(c.path, c.value);
    RunFrames(1);
    EXPECT_TRUE(VRRuntime::GetDown(c.button, c.hand));
    setControl(c.path, 0);
    RunFrames(1);
    EXPECT_TRUE(VRRuntime::GetUp(c.button, c.hand));
  }
  setControl("/user/hand/right/input/trigger/value", 0.4f);
  const float head[3] = {0.1f, 1.6f, -0.3f}, turn[4] = {0, 0.38268343f, 0, 0.92387953f};
  const float hand[3] = {0.25f, 1.2f, -0.4f};
  setPose("head", head, turn);
  setPose("/user/hand/right/input/aim/pose", hand, turn);
  RunFrames(1);
  const float trigger = VRRuntime::GetAxis1D(engine::VRAxis1D::IndexTrigger, VRHand::Right);
  const engine::Vector3 headAt = VRRuntime::GetHeadPosition();
  const engine::Quaternion headTurn = VRRuntime::GetHeadRotation();
  const engine::Vector3 handAt = VRRuntime::GetLocalControllerPosition(VRHand::Right);
  EXPECT_FLOAT_EQ(trigger, 0.4f);
  EXPECT_FALSE(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right));
  EXPECT_EQ(lost, 0);

  // The simulated headset fed the same input reads the same.
  rt.reset();
  engine::Engine::Reset();
  VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, VRHand::Right, 0.4f);
  VRRuntime::SetHeadPose(FromXr(XrVector3f{head[0], head[1], head[2]}), FromXr(XrQuaternionf{turn[0], turn[1], turn[2], turn[3]}));
  VRRuntime::SetControllerPose(VRHand::Right, FromXr(XrVector3f{hand[0], hand[1], hand[2]}), engine::Quaternion::identity());
  RunFrames(1);
  EXPECT_FLOAT_EQ(VRRuntime::GetAxis1D(engine::VRAxis1D::IndexTrigger, VRHand::Right), trigger);
  EXPECT_EQ(VRRuntime::GetHeadPosition(), headAt);
  EXPECT_EQ(VRRuntime::GetHeadRotation(), headTurn);
  EXPECT_EQ(VRRuntime::GetLocalControllerPosition(VRHand::Right), handAt);
  EXPECT_EQ(headAt, (engine::Vector3{0.1f, 1.6f, 0.3f}));
}

TEST_F(OpenXrSessionTest, TheGamesVibrationReachesTheRuntimeClampedAndOffStopsIt) {
  ASSERT_TRUE(Focused());
  VRRuntime::SetControllerVibration(0.5f, 0.8f, VRHand::Right);
  VRRuntime::SetControllerVibration(1.0f, 1.0f, VRHand::Left);
  VRRuntime::SetControllerVibration(0, 0, VRHand::Right);
  ASSERT_EQ(hapticCount(), 3);
  struct Expect {
    const char* hand;
    float amplitude, frequency;
    long long duration;
    int stopped;
  } expected[] = {{"/user/hand/right", 0.8f, 160.0f, platform::kLongestPulse, 0},
                  {"/user/hand/left", 1.0f, platform::kHighestFrequencyHz, platform::kLongestPulse, 0},
                  {"/user/hand/right", 0, 0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    char path[64];
    float amplitude, frequency;
    long long duration;
    int stopped;
    haptic(i, path, sizeof path, &amplitude, &frequency, &duration, &stopped);
    EXPECT_STREQ(path, expected[i].hand);
    EXPECT_FLOAT_EQ(amplitude, expected[i].amplitude);
    EXPECT_FLOAT_EQ(frequency, expected[i].frequency);
    EXPECT_EQ(duration, expected[i].duration);
    EXPECT_EQ(stopped, expected[i].stopped);
  }
}

TEST_F(OpenXrSessionTest, LosingFocusIsAFocusLossAndTakingTheHeadsetOffAnUnmountAsTheGameKnowsThem) {
  ASSERT_TRUE(Focused());
  int lost = 0, gained = 0, unmounted = 0, recentred = 0;
  auto a = VRRuntime::OnInputFocusLost([&] { ++lost; });
  auto b = VRRuntime::OnInputFocusAcquired([&] { ++gained; });
  auto c = VRRuntime::OnHMDUnmounted([&] { ++unmounted; });
  VRRuntime::SetRecenteredPoseHandler([&] { ++recentred; });
  setControl("/user/hand/right/input/trigger/value", 1);
  RunFrames(2);
  ASSERT_TRUE(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right));

  pushState(XR_SESSION_STATE_VISIBLE);  // the runtime's own menu over the game
  RunFrames(1);
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(VRRuntime::HasInputFocus());
  EXPECT_TRUE(VRRuntime::IsHMDMounted());
  EXPECT_FALSE(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right)) << "no input while another has the focus";
  pushState(XR_SESSION_STATE_FOCUSED);
  RunFrames(1);
  EXPECT_EQ(gained, 1);
  pushState(XR_SESSION_STATE_VISIBLE);
  pushState(XR_SESSION_STATE_SYNCHRONIZED);  // taken off
  RunFrames(1);
  EXPECT_EQ(unmounted, 1);
  EXPECT_FALSE(VRRuntime::IsHMDMounted());
  pushRecentre();
  RunFrames(1);
  EXPECT_EQ(recentred, 1);
}

}  // namespace
#endif
