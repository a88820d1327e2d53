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

// Two routes to the same vector are compared: turn an axis in OpenXR's space and then mirror z, or
// mirror z first and then turn by the converted quaternion. A conversion is right only if both
// agree for a turn about each axis and for a mixed one.
TEST(OpenXrPoses, PositionsAndTurnsComeIntoTheEnginesLeftHandedSpace) {
  // A point ahead of the head (OpenXR's -z) is ahead in the engine (+z).
  const engine::Vector3 ahead = FromXr(XrVector3f{0.5f, 1.6f, -2.0f});
  // The comparison is exact, without a tolerance: x and y must come through unchanged and z may
  // only change its sign.
  EXPECT_EQ(ahead.x, 0.5f);
  EXPECT_EQ(ahead.y, 1.6f);
  EXPECT_EQ(ahead.z, 2.0f);
  // Turns: the head turned to look right, up, and rolled, in each space; the engine's
  // rotation of its forward and up axes must land where OpenXR's rotation puts them.
  struct Case {
    const char* what;
    // A unit quaternion. The single-axis rows hold the sine and cosine of half the angle, so the
    // yaw row's -0.4 is a turn of 0.8 rad to the right; the mixed row's w is the root of 1 - 0.14
    // = 0.86, about 0.927, which keeps its length at 1.
    XrQuaternionf q;
  } cases[] = {
      {"yaw", {0, std::sin(-0.4f), 0, std::cos(-0.4f)}},
      {"pitch", {std::sin(0.3f), 0, 0, std::cos(0.3f)}},
      {"roll", {0, 0, std::sin(0.5f), std::cos(0.5f)}},
      {"mixed", {0.2f, -0.3f, 0.1f, std::sqrt(1 - 0.04f - 0.09f - 0.01f)}},
  };
  // The quaternion goes in unconverted. The product is plain algebra that knows no handedness, so
  // the engine's class can do OpenXR's arithmetic as long as what goes in and what comes out are
  // both read as OpenXR coordinates.
  auto rotateXr = [](const XrQuaternionf& q, engine::Vector3 v) {
    // v' = q v q*, in OpenXR's own space.
    const engine::Quaternion e{q.x, q.y, q.z, q.w};
    return e * v;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Quaternion turned = FromXr(c.q);
    // One axis would not be enough, because a turn leaves its own axis where it is: the yaw row
    // keeps up at (0, 1, 0) whatever sign the converted y has.
    for (engine::Vector3 axis : {engine::Vector3{0, 0, -1}, engine::Vector3{0, 1, 0}, engine::Vector3{1, 0, 0}}) {
      const engine::Vector3 inXr = rotateXr(c.q, axis);
      // For the yaw row, forward (0, 0, -1) turns to about (0.717, 0, -0.697) in OpenXR's space
      // and is mirrored here to (0.717, 0, 0.697), ahead and to the right in the engine's.
      const engine::Vector3 expected{inXr.x, inXr.y, -inXr.z};
      const engine::Vector3 got = turned * engine::Vector3{axis.x, axis.y, -axis.z};
      EXPECT_NEAR(got.x, expected.x, 1e-5);
      EXPECT_NEAR(got.y, expected.y, 1e-5);
      EXPECT_NEAR(got.z, expected.z, 1e-5);
    }
  }
}

TEST(OpenXrSession, OnlyAFocusedSessionHasTheInputAndAVisibleOneIsStillWorn) {
  // Each pair reads worn first and input focus second. SYNCHRONIZED counts as not worn, since a
  // session in that state is not shown to the user; the session tests below use it for a headset
  // that is taken off.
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
    // Frequency first, then amplitude, each meant to lie between 0 and 1. The row {2.0, 7.0} is
    // cut to {1, 1}, while an amplitude of 0 or less means off, whatever the frequency is.
    engine::VRVibration in;
    float amplitude;
    float hz;
    // An integer time compared exactly. A pulse that is on gets the longest duration, because the
    // game's setting carries no length of its own; 0 belongs to the rows that are off.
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

TEST(OpenXrEyeImages, TheFormatIsAnEightBitOneTheRuntimeOffersAndTheSizeFollowsTheRenderScale) {
  constexpr int64_t kSrgb = 0x8C43, kRgba8 = 0x8058, kFloat = 0x881A, kDepth = 0x81A6;  // GL's enums
  // The list a runtime offers, then the format picked from it. The first row picks the last entry,
  // so preference decides and not the runtime's order; 0 is the answer when nothing in the list
  // fits.
  const std::pair<std::vector<int64_t>, int64_t> formats[] = {
      {{kFloat, kRgba8, kSrgb}, kSrgb},  // the renderer's colours are display colours
      {{kFloat, kRgba8}, kRgba8},
      {{kFloat, kDepth}, 0},
      {{}, 0},
  };
  for (const auto& [offered, chosen] : formats) EXPECT_EQ(platform::ChooseSwapchainFormat(offered), chosen);

  using platform::EyeImageSize;
  const EyeImageSize recommended{1440, 1600}, largest{2880, 3200};
  // The scale multiplies both sides: 1.4 makes 1440 x 1600 into 2016 x 2240. At 3.0 the product
  // 4320 x 4800 is over the largest size and is cut to it, at 0.001 it would be under 2 pixels and
  // is raised to 16, and a scale of zero or less is ignored.
  const std::pair<float, EyeImageSize> sizes[] = {
      {1.0f, {1440, 1600}}, {1.4f, {2016, 2240}}, {0.5f, {720, 800}},
      {3.0f, largest},      {0.001f, {16, 16}},   {0.0f, recommended}, {-2.0f, recommended},
  };
  for (const auto& [scale, size] : sizes)
    EXPECT_EQ(platform::EyeImageSizeFor(recommended, largest, scale), size) << scale;
  // A runtime that gives no largest size keeps the recommended one as the cap.
  EXPECT_EQ(platform::EyeImageSizeFor(recommended, {0, 0}, 2.0f), recommended);
}

// These tests need no working OpenXR runtime: one points the loader at a manifest that is not
// there, the other stays with the engine's own input state.
class OpenXrStartTest : public testing_support::EngineFixture {};

TEST_F(OpenXrStartTest, WithoutARuntimeStartSaysSoAndTheSimulatedHeadsetStays) {
  const char* old = std::getenv("XR_RUNTIME_JSON");
  // The text is copied before setenv, which may overwrite or free what getenv pointed to.
  // Afterwards the old pointer only tells whether the variable was set at all.
  const std::string kept = old ? old : "";
  ::setenv("XR_RUNTIME_JSON", (dataDir / "no-runtime.json").c_str(), 1);
  std::string why;
  auto rt = platform::OpenXrRuntime::Start(why);
  // Put back before the checks, so that later tests in this process find the machine's own setting
  // whatever the outcome here. A variable that was unset is removed again, not left behind empty.
  if (old) ::setenv("XR_RUNTIME_JSON", kept.c_str(), 1);
  else ::unsetenv("XR_RUNTIME_JSON");
  EXPECT_EQ(rt, nullptr);
  EXPECT_NE(why.find("no OpenXR runtime"), std::string::npos) << why;
  // With no feeder installed, the button set by hand below still counts; it shows as pressed in
  // the frame that runs after it is set.
  EXPECT_FALSE(engine::VRRuntime::HasFeeder());
  engine::VRRuntime::SetButton(engine::VRButton::IndexTrigger, engine::VRHand::Right, true);
  RunFrames(1);
  EXPECT_TRUE(engine::VRRuntime::GetDown(engine::VRButton::IndexTrigger, engine::VRHand::Right));
}

TEST_F(OpenXrStartTest, AVibrationListenerHearsTheClampedSettingAsTheGameMakesIt) {
  std::vector<std::pair<engine::VRHand, engine::VRVibration>> heard;
  // The listener holds a reference to this test's own vector, so it must be gone before the test
  // returns; the reset further down sees to that and is checked at the same time.
  engine::VRRuntime::SetVibrationListener([&](engine::VRHand h, engine::VRVibration v) { heard.push_back({h, v}); });
  engine::VRRuntime::SetControllerVibration(0.5f, 3.0f, engine::VRHand::Left);
  engine::VRRuntime::SetControllerVibration(0, 0, engine::VRHand::Left);
  // No frame has run since the two settings, so the listener is called from within the setting
  // itself. Switching the vibration off is reported as well, as {0, 0}.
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

#include <cstring>
#include <fstream>

#include "engine/GameObject.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/vr/HeadsetEvents.h"
#include "engine/vr/XRSettings.h"
#include "platform/render/GlContext.h"
#include "platform/render/SceneRenderer.h"

namespace {

// The game against the tests' own OpenXR runtime, loaded by the real loader through its
// manifest; the test plays the headset through the runtime's test functions.
class OpenXrSessionTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The loader opens the same path from the manifest, and dlopen hands out the copy already
    // loaded for a file. The functions looked up here therefore act on the very runtime the game
    // is talking to.
    lib = dlopen(BROOM_TEST_XR_RUNTIME, RTLD_NOW);
    ASSERT_NE(lib, nullptr) << dlerror();
    // dlsym returns an untyped address, so only these casts tie the runtime's C functions to their
    // parameter lists. When a signature changes there, its cast and its member here must change
    // with it.
    setControl = reinterpret_cast<void (*)(const char*, float)>(dlsym(lib, "test_xr_set_control"));
    setPose = reinterpret_cast<void (*)(const char*, const float*, const float*)>(dlsym(lib, "test_xr_set_pose"));
    pushState = reinterpret_cast<void (*)(int)>(dlsym(lib, "test_xr_push_state"));
    pushRecentre = reinterpret_cast<void (*)()>(dlsym(lib, "test_xr_push_recentre"));
    hapticCount = reinterpret_cast<int (*)()>(dlsym(lib, "test_xr_haptic_count"));
    haptic = reinterpret_cast<void (*)(int, char*, int, float*, float*, long long*, int*)>(dlsym(lib, "test_xr_haptic"));
    offer = reinterpret_cast<void (*)(int)>(dlsym(lib, "test_xr_offer"));
    status = reinterpret_cast<void (*)(int*, int*, int*, char*, int)>(dlsym(lib, "test_xr_status"));
    framesWithImages = reinterpret_cast<int (*)()>(dlsym(lib, "test_xr_frames_with_images"));
    submitted = reinterpret_cast<int (*)(int, float*, float*, int*, int*, unsigned char*, long)>(
        dlsym(lib, "test_xr_submitted"));
    endSession = reinterpret_cast<void (*)(int)>(dlsym(lib, "test_xr_end_session"));
    setAvailable = reinterpret_cast<void (*)(int)>(dlsym(lib, "test_xr_set_available"));
    liveSwapchains = reinterpret_cast<int (*)()>(dlsym(lib, "test_xr_live_swapchains"));
    leftBehind = reinterpret_cast<int (*)()>(dlsym(lib, "test_xr_left_behind"));
    // The runtime's state lives in the library, which the loader may have kept loaded since the
    // previous test, so it is cleared before anything starts.
    reinterpret_cast<void (*)()>(dlsym(lib, "test_xr_reset"))();
    const auto manifest = dataDir / "runtime.json";
    // The stream is a temporary, destroyed at the end of this statement, so the manifest is
    // written out and closed before the loader is pointed to it.
    std::ofstream(manifest) << R"({"file_format_version": "1.0.0", "runtime": {"name": "test runtime", "library_path": ")"
                            << BROOM_TEST_XR_RUNTIME << "\"}}\n";
    ::setenv("XR_RUNTIME_JSON", manifest.c_str(), 1);
    // Fixtures that draw need a GL context before the session starts, so they switch this off and
    // start the runtime themselves.
    if (startAtSetUp) {
      std::string why;
      rt = platform::OpenXrRuntime::Start(why);
      ASSERT_TRUE(rt) << why;
      rt->Install();
    }
  }
  // The order matters. The game's instance ends first; the flush then still needs the manifest's
  // variable and the open library, so the variable is removed and the library closed only after
  // it.
  void TearDown() override {
    rt.reset();
    FlushLoader();
    ::unsetenv("XR_RUNTIME_JSON");
    if (lib) dlclose(lib);
    EngineFixture::TearDown();
  }
  // The loader keeps a runtime it only listed the extensions of (a refused start) loaded, with
  // that list, until an instance of it ends; the next test must find the runtime afresh.
  void FlushLoader() {
    // What a test offered or took away is undone first, since a runtime still in that state could
    // refuse the instance below as well, and nothing would be flushed.
    reinterpret_cast<void (*)()>(dlsym(lib, "test_xr_reset"))();
    XrInstanceCreateInfo info{};
    info.type = XR_TYPE_INSTANCE_CREATE_INFO;
    std::strcpy(info.applicationInfo.applicationName, "flush");
    info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
    XrInstance instance = XR_NULL_HANDLE;
    // The instance is made only to be destroyed, because its end is what makes the loader let go
    // of the runtime. If it cannot be made there is nothing to destroy, and the test is not failed
    // for it.
    if (XR_SUCCEEDED(xrCreateInstance(&info, &instance))) xrDestroyInstance(instance);
  }
  struct Status {
    bool instance = false, session = false;
    int sessionsMade = 0;
    std::string binding;
  };
  // The runtime's own account of what exists, independent of what the game's side believes.
  // Comparing it with hasSession() and hasInstance() shows a handle that one side has dropped and
  // the other still keeps.
  Status RuntimeStatus() {
    int i = 0, s = 0, made = 0;
    char binding[32] = {};
    status(&i, &s, &made, binding, sizeof binding);
    return {i != 0, s != 0, made, binding};
  }
  // The session walks to focus through several states, reported as events while frames run, so the
  // tests wait up to 20 frames and not for a fixed number.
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
  void (*offer)(int) = nullptr;
  void (*status)(int*, int*, int*, char*, int) = nullptr;
  int (*framesWithImages)() = nullptr;
  // Takes the eye's index, 0 for left and 1 for right, then fills in pose, field of view, size and
  // pixels; the last argument is the buffer's size in bytes, and 1 means that the eye was
  // delivered.
  int (*submitted)(int, float*, float*, int*, int*, unsigned char*, long) = nullptr;
  // How the runtime ends the session by itself (test_xr_end_session).
  enum EndedBy { kExit = 1, kLossPending = 2, kLostWithoutAWord = 3, kInstanceLost = 4 };
  void (*endSession)(int) = nullptr;
  void (*setAvailable)(int) = nullptr;
  int (*liveSwapchains)() = nullptr;
  int (*leftBehind)() = nullptr;
  // Counts lines and not occurrences within a line, so a test can demand that a message was logged
  // exactly once however many frames repeated its cause.
  int LinesWith(const std::string& text) const {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.text.find(text) != std::string::npos;
    return n;
  }
  // Read once, inside SetUp, so a derived fixture has to change it before it calls this class's
  // SetUp.
  bool startAtSetUp = true;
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
  RunFrames(1);
  EXPECT_FALSE(engine::HeadsetEvents::IsTracked()) << "the runtime has not seen the head yet";

  struct Case {
    const char* path;
    // Analog controls count as buttons too: a squeeze of 0.8 is a press, and a thumbstick at -0.7
    // along y is the button for down.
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
  // GetDown and GetUp hold only for the frame in which the button changes, so each control is set,
  // checked after exactly one frame, and let go again before the next row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    setControl(c.path, c.value);
    RunFrames(1);
    EXPECT_TRUE(VRRuntime::GetDown(c.button, c.hand));
    setControl(c.path, 0);
    RunFrames(1);
    EXPECT_TRUE(VRRuntime::GetUp(c.button, c.hand));
  }
  // Pulled less than halfway: the axis must report 0.4 while the button made from the same trigger
  // stays up.
  setControl("/user/hand/right/input/trigger/value", 0.4f);
  // The turn is the sine and cosine of 22.5 degrees about y, a turn of 45 degrees.
  const float head[3] = {0.1f, 1.6f, -0.3f}, turn[4] = {0, 0.38268343f, 0, 0.92387953f};
  const float hand[3] = {0.25f, 1.2f, -0.4f};
  setPose("head", head, turn);
  setPose("/user/hand/right/input/aim/pose", hand, turn);
  RunFrames(1);
  EXPECT_TRUE(engine::HeadsetEvents::IsTracked());
  // Kept in locals because the session and the engine's state are about to be thrown away, and the
  // simulated headset is compared with these values.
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
  // The hand's turn is left at identity although the session's hand was turned, since only its
  // position is compared below.
  VRRuntime::SetControllerPose(VRHand::Right, FromXr(XrVector3f{hand[0], hand[1], hand[2]}), engine::Quaternion::identity());
  RunFrames(1);
  EXPECT_FLOAT_EQ(VRRuntime::GetAxis1D(engine::VRAxis1D::IndexTrigger, VRHand::Right), trigger);
  EXPECT_EQ(VRRuntime::GetHeadPosition(), headAt);
  EXPECT_EQ(VRRuntime::GetHeadRotation(), headTurn);
  EXPECT_EQ(VRRuntime::GetLocalControllerPosition(VRHand::Right), handAt);
  // Both sides of the comparison went through FromXr, so an error in it would cancel out. This
  // fixed value pins the result: the head's z of -0.3 has to arrive as 0.3.
  EXPECT_EQ(headAt, (engine::Vector3{0.1f, 1.6f, 0.3f}));
}

TEST_F(OpenXrSessionTest, TheGamesVibrationReachesTheRuntimeClampedAndOffStopsIt) {
  ASSERT_TRUE(Focused());
  VRRuntime::SetControllerVibration(0.5f, 0.8f, VRHand::Right);
  VRRuntime::SetControllerVibration(1.0f, 1.0f, VRHand::Left);
  VRRuntime::SetControllerVibration(0, 0, VRHand::Right);
  // Counted without running a frame, so every setting has to reach the runtime at once. The zero
  // setting is the third entry, sent as a stop and not as a pulse without strength.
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
  int lost = 0, gained = 0, unmounted = 0, recentred = 0, vrFocusLost = 0;
  auto d = engine::HeadsetEvents::On(engine::HeadsetEvent::VRFocusLost, [&] { ++vrFocusLost; });
  auto a = VRRuntime::OnInputFocusLost([&] { ++lost; });
  auto b = VRRuntime::OnInputFocusAcquired([&] { ++gained; });
  auto c = VRRuntime::OnHMDUnmounted([&] { ++unmounted; });
  VRRuntime::SetRecenteredPoseHandler([&] { ++recentred; });
  // The trigger is held from here on and never released. When the button reads as up later, only
  // the lost focus can be the reason, not the control.
  setControl("/user/hand/right/input/trigger/value", 1);
  RunFrames(2);
  ASSERT_TRUE(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right));

  pushState(XR_SESSION_STATE_VISIBLE);  // the runtime's own menu over the game
  RunFrames(1);
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(VRRuntime::HasInputFocus());
  EXPECT_TRUE(VRRuntime::IsHMDMounted());
  EXPECT_FALSE(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right)) << "no input while another has the focus";
  EXPECT_EQ(vrFocusLost, 0) << "the game is still shown under the runtime's menu";
  pushState(XR_SESSION_STATE_FOCUSED);
  RunFrames(1);
  EXPECT_EQ(gained, 1);
  // Both events wait for the same frame. A session leaves focus through VISIBLE before it reaches
  // SYNCHRONIZED, so they are pushed in that order and must both be handled in one go.
  pushState(XR_SESSION_STATE_VISIBLE);
  pushState(XR_SESSION_STATE_SYNCHRONIZED);  // taken off
  RunFrames(1);
  EXPECT_EQ(unmounted, 1);
  EXPECT_FALSE(VRRuntime::IsHMDMounted());
  EXPECT_EQ(vrFocusLost, 1);
  EXPECT_FALSE(engine::HeadsetEvents::HasVRFocus());
  // The headset is still off at this point, so a recentring has to get through without focus and
  // without anyone wearing it.
  pushRecentre();
  RunFrames(1);
  EXPECT_EQ(recentred, 1);
}

TEST_F(OpenXrSessionTest, TheGamesStopOfTheLoaderEndsTheSessionAndTheInstanceAndAStartBringsThemBack) {
  ASSERT_TRUE(Focused());
  engine::XRLoaderManager* loader = engine::XRGeneralSettings::Instance()->Manager();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->isInitializationComplete()) << "the headset was up before the game asked";
  EXPECT_TRUE(loader->subsystemsRunning());
  EXPECT_EQ(loader->backend(), rt.get());

  int headsetLost = 0, headsetAcquired = 0;
  auto lostSub = engine::HeadsetEvents::On(engine::HeadsetEvent::Lost, [&] { ++headsetLost; });
  auto gotSub = engine::HeadsetEvents::On(engine::HeadsetEvent::Acquired, [&] { ++headsetAcquired; });
  // The checks that follow run no frame first: session and instance must be gone, and the loss
  // reported, by the time this call returns.
  loader->DeinitializeLoader();
  EXPECT_EQ(headsetLost, 1);
  EXPECT_EQ(LinesWith("[XR] the headset's runtime ended"), 0) << "the game ended it; the runtime only answered";
  Status s = RuntimeStatus();
  EXPECT_FALSE(s.session);
  EXPECT_FALSE(s.instance);
  EXPECT_FALSE(rt->hasInstance());
  EXPECT_FALSE(VRRuntime::HasInputFocus());
  setControl("/user/hand/right/input/trigger/value", 1);
  RunFrames(3);
  EXPECT_FALSE(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right)) << "a stopped headset gives no input";
  setControl("/user/hand/right/input/trigger/value", 0);

  {
    // Initialisation is spread over initializationFrames frames, and one more lets it complete.
    // The task is held in this block until they have run.
    engine::Task<> start = loader->InitializeLoader();
    RunFrames(loader->initializationFrames + 1);
  }
  ASSERT_TRUE(loader->isInitializationComplete());
  s = RuntimeStatus();
  EXPECT_TRUE(s.instance);
  EXPECT_FALSE(s.session) << "the session waits for the subsystems";
  loader->StartSubsystems();
  ASSERT_TRUE(Focused());
  s = RuntimeStatus();
  EXPECT_TRUE(s.session);
  // The runtime counts sessions from its reset, so the first start is 1, this restart 2 and the
  // one after the subsystems' stop 3. A needless extra session would show here.
  EXPECT_EQ(s.sessionsMade, 2);
  EXPECT_EQ(headsetAcquired, 1);
  EXPECT_TRUE(VRRuntime::HasInputFocus());
  setControl("/user/hand/right/input/trigger/value", 1);
  RunFrames(1);
  EXPECT_TRUE(VRRuntime::GetDown(VRButton::IndexTrigger, VRHand::Right));

  // Stopping only the subsystems keeps the instance; a second stop changes nothing.
  loader->StopSubsystems();
  loader->StopSubsystems();
  s = RuntimeStatus();
  EXPECT_TRUE(s.instance);
  EXPECT_FALSE(s.session);
  loader->StartSubsystems();
  EXPECT_TRUE(Focused());
  EXPECT_EQ(RuntimeStatus().sessionsMade, 3);
  EXPECT_EQ(LinesWith("[XR] the headset's runtime ended"), 0);
}

// The headset's session bound to a GL view: the eyes drawn into the runtime's images.
class OpenXrEyesTest : public OpenXrSessionTest {
 protected:
  // The flag is cleared first so that the base class only prepares the runtime. The GL context and
  // the renderer must exist before a session can be bound to them.
  void SetUp() override {
    startAtSetUp = false;
    OpenXrSessionTest::SetUp();
    // A failed ASSERT only returns from the base class's SetUp, not from this one, so its outcome
    // has to be asked for before going on.
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    gl = platform::GlContext::Open({visibleWindow, 64, 64, "headset test"}, error);
    ASSERT_TRUE(gl) << error;
    renderer = platform::SceneRenderer::Create({}, error);
    ASSERT_TRUE(renderer) << error;
    drawing.renderer = renderer.get();
  }
  // Taken down against the order of building: the session uses the renderer and the context, and
  // the renderer's GL objects need the context. The base class resets rt once more, which does
  // nothing by then.
  void TearDown() override {
    rt.reset();
    renderer.reset();
    gl.reset();
    OpenXrSessionTest::TearDown();
  }
  bool StartWithEyes(std::string& why) {
    // The runtime is given the address of the member, so drawing and the renderer it points to
    // have to stay alive for as long as rt does.
    rt = platform::OpenXrRuntime::Start(why, &drawing);
    if (rt) rt->Install();
    return rt != nullptr;
  }
  struct Eye {
    // The first number is the eye's x position in metres, the one these tests read.
    float pose[7] = {};
    // Angles in radians: the left edge comes first and is negative when it lies left of straight
    // ahead, the right edge second.
    float fov[4] = {};
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // The mean column of the reddish pixels (-1 when there are none).
    double RedColumn() const {
      // Averaging the columns gives the cube's middle to a fraction of a pixel. The thresholds
      // leave out the blue background and any pixel where the two colours mix evenly.
      double sum = 0;
      int n = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
          if (p[0] > 120 && p[1] < 60 && p[2] < 60) {
            sum += x;
            ++n;
          }
        }
      return n ? sum / n : -1;
    }
  };
  Eye Submitted(int e) {
    Eye eye;
    // Room for an image of up to 640 x 480 pixels, cut down afterwards to the size the runtime
    // reports, so that rows follow each other without gaps when a pixel is looked up.
    eye.rgba.resize(640 * 480 * 4);
    EXPECT_EQ(submitted(e, eye.pose, eye.fov, &eye.width, &eye.height, eye.rgba.data(), static_cast<long>(eye.rgba.size())), 1);
    eye.rgba.resize(static_cast<size_t>(eye.width) * eye.height * 4);
    return eye;
  }

  // A small red cube a metre ahead of the head's camera, on blue.
  void MakeScene() {
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    engine::GameObject* cube = engine::GameObject::Create("Cube");
    cube->transform()->SetPosition({0, 0, 1});
    cube->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
    auto m = std::make_shared<engine::Material>("M_TestCube");
    m->SetColor("_Color", {1, 0, 0, 1});
    cube->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
  }
  // Where the cube's centre falls in each eye: the left eye sits left of it, so sees it right
  // of centre, the more so as its field reaches further out to the left.
  void ExpectTheCubeWhereEachEyeSeesIt() {
    const Eye left = Submitted(0), right = Submitted(1);
    // Projects a point straight ahead at 1 m. With edge tangents of -1 and 1 and a width of 160,
    // the left eye at -0.032 has t = 0.032 and gets column 82.6, just right of the middle at 80.
    // With the right edge drawn in to 0.8 the same point moves to 91.7.
    auto column = [](float eyeX, const float* fov, int width) {
      const double l = std::tan(fov[0]), r = std::tan(fov[1]), t = (0 - eyeX) / 1.0;
      return ((2 * t - (r + l)) / (r - l) + 1) / 2 * width;
    };
    const double leftAt = left.RedColumn(), rightAt = right.RedColumn();
    // No red pixel gives -1, and the arithmetic below would make no sense of that, so the test
    // stops here with the eye named.
    ASSERT_GE(leftAt, 0) << "the left eye shows no cube";
    ASSERT_GE(rightAt, 0) << "the right eye shows no cube";
    EXPECT_NEAR(leftAt, column(-0.032f, left.fov, left.width), 2.0);
    EXPECT_NEAR(rightAt, column(0.032f, right.fov, right.width), 2.0);
    EXPECT_GT(leftAt - rightAt, 20) << "the eyes differ by their parallax and their fields";
    // Away from the cube each eye shows the camera's background, not black.
    const unsigned char* corner = &left.rgba[0];
    EXPECT_GT(corner[2], 200);
    EXPECT_LT(corner[0], 40);
  }

  // Chooses the kind of context and with it the binding: hidden windows here end up with EGL, the
  // visible one on an X display with GLX.
  bool visibleWindow = false;
  std::unique_ptr<platform::GlContext> gl;
  std::unique_ptr<platform::SceneRenderer> renderer;
  platform::XrEyeDrawing drawing;
};

// The same on an X display, where a visible window's context is GLX's.
class OpenXrEyesOnXTest : public OpenXrEyesTest {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      // GoogleTest calls TearDown even after SetUp has failed or skipped, so this tells it that
      // neither the library nor the context was ever opened.
      noDisplay = true;
      // ctest runs it under xvfb-run, where a display must be there.
      if (std::getenv("BROOM_NEEDS_X_DISPLAY")) FAIL() << "no X display under xvfb-run";
      GTEST_SKIP() << "no X display (run under xvfb-run for the GLX binding)";
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copied before the variable is overwritten. A separate flag remembers whether it was set,
    // because an empty text could mean either.
    keptDriver = driver ? driver : "";
    hadDriver = driver != nullptr;
    ::setenv("SDL_VIDEODRIVER", "x11", 1);  // over the offscreen driver other tests ask for
    visibleWindow = true;
    OpenXrEyesTest::SetUp();
  }
  void TearDown() override {
    if (noDisplay) return;  // nothing was set up
    OpenXrEyesTest::TearDown();
    // Restored only after the window and its context are closed, so that they live entirely under
    // the driver they were opened with.
    if (hadDriver) ::setenv("SDL_VIDEODRIVER", keptDriver.c_str(), 1);
    else ::unsetenv("SDL_VIDEODRIVER");
  }
  std::string keptDriver;
  bool hadDriver = false;
  bool noDisplay = false;
};

TEST_F(OpenXrEyesOnXTest, AWindowOnAnXDisplayBindsItsGlxContextAndTheEyesShowTheScene) {
  std::string why;
  ASSERT_TRUE(StartWithEyes(why)) << why;
  EXPECT_EQ(rt->graphics(), platform::OpenXrRuntime::Graphics::GlXlib);
  EXPECT_EQ(RuntimeStatus().binding, "xlib");
  MakeScene();
  ASSERT_TRUE(Focused());
  RunFrames(1);
  ASSERT_GT(framesWithImages(), 0);
  ExpectTheCubeWhereEachEyeSeesIt();
}

TEST_F(OpenXrEyesTest, EachEyeIsDrawnFromItsOwnPoseAndFieldOfViewIntoTheImagesTheRuntimeShows) {
  std::string why;
  ASSERT_TRUE(StartWithEyes(why)) << why;
  EXPECT_EQ(rt->graphics(), platform::OpenXrRuntime::Graphics::GlEgl);
  EXPECT_EQ(RuntimeStatus().binding, "egl");
  MakeScene();
  ASSERT_TRUE(Focused());
  RunFrames(1);
  ASSERT_GT(framesWithImages(), 0);

  const Eye left = Submitted(0), right = Submitted(1);
  // The size at a render scale of 1. The scale of 1.5 set further down has to turn 160 x 120 into
  // 240 x 180.
  EXPECT_EQ(left.width, 160);
  EXPECT_EQ(left.height, 120);
  // The runtime hears where each eye was: its own pose and field of view.
  EXPECT_NEAR(left.pose[0], -0.032f, 1e-5);
  EXPECT_NEAR(right.pose[0], 0.032f, 1e-5);
  EXPECT_NEAR(left.fov[0], -0.9f, 1e-6);
  EXPECT_NEAR(right.fov[1], 0.9f, 1e-6);
  ExpectTheCubeWhereEachEyeSeesIt();

  // The game's render scale sizes the images from the next frame on.
  VRRuntime::SetEyeTextureResolutionScale(1.5f);
  RunFrames(1);
  EXPECT_EQ(Submitted(0).width, 240);
  EXPECT_EQ(Submitted(1).height, 180);
  EXPECT_EQ(rt->eyeImageSize(), (platform::EyeImageSize{240, 180}));
}

TEST_F(OpenXrEyesTest, ARuntimeWithoutGlKeepsTheSessionWithoutGraphicsAndOneWithNeitherIsRefused) {
  struct Case {
    const char* what;
    // A set of bits: 1 stands for the headless extension, 2 for GL without EGL, 0 for neither.
    int offered;
    bool starts;
    const char* binding;
  } cases[] = {
      {"headless only", 1, true, "headless"},
      {"GL without EGL, on an EGL context, with headless", 1 | 2, true, "headless"},
      {"GL without EGL, no headless", 2, false, ""},
      {"nothing", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from nothing: the old session is closed and the engine reset, and the offer
    // is set before the start, which decides by it.
    rt.reset();
    engine::Engine::Reset();
    offer(c.offered);
    std::string why;
    EXPECT_EQ(StartWithEyes(why), c.starts) << why;
    if (!c.starts) {
      EXPECT_NE(why.find("XR_MND_headless"), std::string::npos) << why;
      EXPECT_FALSE(VRRuntime::HasFeeder()) << "the simulated headset stays";
      FlushLoader();
      continue;
    }
    EXPECT_EQ(rt->graphics(), platform::OpenXrRuntime::Graphics::None);
    EXPECT_EQ(RuntimeStatus().binding, c.binding);
    // The count runs on across rows, so only its change says anything about this session.
    const int before = framesWithImages();
    ASSERT_TRUE(Focused());
    RunFrames(2);
    EXPECT_EQ(framesWithImages(), before) << "a session without graphics submits no images";
  }
}

// The runtime ends the session by itself: the user quits from its menu, the headset goes
// away, or the runtime does. The eye images are made and shown before, to be destroyed.
class OpenXrEndedTest : public OpenXrEyesTest {
 protected:
  void StartShowingTheCube() {
    std::string why;
    ASSERT_TRUE(StartWithEyes(why)) << why;
    MakeScene();
    ASSERT_TRUE(Focused());
    RunFrames(1);
    // One swapchain for each eye. Seeing both alive here gives the later check for 0 its meaning.
    ASSERT_EQ(liveSwapchains(), 2);
    loader = engine::XRGeneralSettings::Instance()->Manager();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->subsystemsRunning());
    // Subscribed after the first start, so neither counter includes it: the next Acquired is the
    // first one counted. The subscriptions are members because the callbacks must live on after
    // this function returns.
    lostSub = engine::HeadsetEvents::On(engine::HeadsetEvent::Lost, [this] { ++headsetLost; });
    gotSub = engine::HeadsetEvents::On(engine::HeadsetEvent::Acquired, [this] { ++headsetAcquired; });
    // Held for the rest of the test. The button must read as up once the session is closed and as
    // down again in the next session, without the control being touched.
    setControl("/user/hand/right/input/trigger/value", 1);
    RunFrames(1);
    ASSERT_TRUE(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right));
  }
  // Closed cleanly, the headset lost and off, the loader's subsystems stopped, no input.
  void ExpectClosed(bool instanceToo) {
    const Status s = RuntimeStatus();
    EXPECT_FALSE(s.session) << "the session is destroyed";
    EXPECT_FALSE(rt->hasSession());
    EXPECT_EQ(s.instance, !instanceToo);
    EXPECT_EQ(rt->hasInstance(), !instanceToo);
    EXPECT_EQ(liveSwapchains(), 0) << "its eye images are destroyed with it";
    EXPECT_EQ(leftBehind(), 0) << "nothing was left for the instance's end";
    EXPECT_EQ(headsetLost, 1);
    EXPECT_FALSE(VRRuntime::IsHMDMounted());
    EXPECT_FALSE(VRRuntime::HasInputFocus());
    EXPECT_FALSE(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right)) << "a closed session gives no input";
    EXPECT_FALSE(loader->subsystemsRunning());
  }
  // A new session that reaches focus, reads the trigger and shows the cube again.
  void ExpectANewSession() {
    // Within the second after which the runtime is asked again, and a few frames to focus.
    ASSERT_TRUE(RunUntil([&] { return rt->sessionState() == XR_SESSION_STATE_FOCUSED; }, 72 + 20));
    EXPECT_EQ(RuntimeStatus().sessionsMade, 2);
    EXPECT_EQ(headsetAcquired, 1);
    EXPECT_TRUE(loader->subsystemsRunning());
    RunFrames(1);
    EXPECT_TRUE(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right));
    const int before = framesWithImages();
    RunFrames(2);
    // One pair of images for each frame, so two frames add exactly two; a session that has focus
    // but draws nothing would fail here.
    EXPECT_EQ(framesWithImages(), before + 2);
    ExpectTheCubeWhereEachEyeSeesIt();
  }
  engine::XRLoaderManager* loader = nullptr;
  int headsetLost = 0, headsetAcquired = 0;
  engine::Subscription lostSub, gotSub;
};

TEST_F(OpenXrEndedTest, AnExitByTheRuntimeClosesTheSessionAndOnlyTheGamesNextStartOfTheHeadsetMakesANewOne) {
  StartShowingTheCube();
  endSession(kExit);
  RunFrames(2);
  ExpectClosed(false);
  EXPECT_EQ(LinesWith("[XR] the headset's runtime ended the session"), 1);
  // An exit is the user's word: nothing comes back by itself.
  RunSeconds(3);
  // Three seconds are several times the interval at which a lost headset is asked for again, so an
  // attempt to come back by itself would have shown by now.
  EXPECT_EQ(RuntimeStatus().sessionsMade, 1);
  EXPECT_FALSE(rt->hasSession());

  // The game starts the headset again as its VR set-up does.
  {
    engine::Task<> start = loader->InitializeLoader();
    RunFrames(loader->initializationFrames + 1);
  }
  ASSERT_TRUE(loader->isInitializationComplete());
  loader->StartSubsystems();
  ExpectANewSession();
}

TEST_F(OpenXrEndedTest, ALostSessionOrRuntimeIsClosedAndANewSessionStartsOnceTheHeadsetIsBack) {
  struct Case {
    const char* what;
    EndedBy how;
    bool instanceToo;
    const char* line;
  } cases[] = {
      {"loss pending", kLossPending, false, "[XR] the headset's session was lost"},
      {"lost without a word", kLostWithoutAWord, false, "[XR] the headset's session was lost"},
      {"the runtime gone", kInstanceLost, true, "[XR] the OpenXR runtime went away"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The order matters: the session is closed before the engine is reset, and the flush then also
    // resets the runtime, so its count of sessions starts again at 1 for every row. The counters
    // and the log are emptied last, just before the new start.
    rt.reset();
    engine::Engine::Reset();
    FlushLoader();
    headsetLost = headsetAcquired = 0;
    log.Clear();
    StartShowingTheCube();
    // A failed ASSERT in the helper only leaves the helper. Without this check the row would go on
    // with a loader or a session that may not exist.
    if (HasFatalFailure()) return;
    endSession(c.how);
    RunFrames(3);
    ExpectClosed(c.instanceToo);
    // Asked again each second while it is away, said once.
    RunSeconds(2.5);
    // Still 1 after about two attempts: asking for the headset while it is away must not leave a
    // half-made session behind.
    EXPECT_EQ(RuntimeStatus().sessionsMade, 1);
    EXPECT_EQ(LinesWith(c.line), 1);
    setAvailable(1);
    ExpectANewSession();
    EXPECT_EQ(LinesWith("[XR] the headset is back"), 1);
  }
}

TEST_F(OpenXrEndedTest, TheGamesStopWhileTheHeadsetIsAwayIsNotUndoneWhenItComesBack) {
  StartShowingTheCube();
  endSession(kLossPending);
  RunFrames(3);
  ExpectClosed(false);
  // The loss took only the session, so the instance is still there for this call to end. It also
  // has to call off the repeated asking for the headset.
  loader->DeinitializeLoader();
  EXPECT_FALSE(RuntimeStatus().instance);
  setAvailable(1);
  // Long enough for several attempts, so a new instance, a second session or the message about the
  // return would appear if the asking had gone on.
  RunSeconds(3);
  EXPECT_FALSE(RuntimeStatus().instance);
  EXPECT_EQ(RuntimeStatus().sessionsMade, 1);
  EXPECT_EQ(LinesWith("[XR] the headset is back"), 0);
}

}  // namespace
#endif
