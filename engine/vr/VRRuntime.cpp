/*
 * Turns raw device values into controller state that holds from one poll to the next. The feeding
 * setters write to a per-hand feed; Poll runs the optional feeder, copies the feed into the frames
 * that the getters read, works out the button edges and then moves the registered anchors. Mount,
 * focus and vibration calls bypass that path and act at once. The state is kept per world, except
 * for the headset code and product name, which are process-wide.
 */
#include "engine/vr/VRRuntime.h"

#include <array>
#include <memory>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {
namespace {

// The default is a stand-alone headset kind with hand controllers.
constexpr int kDefaultHeadsetCode = 9;
constexpr float kPressThreshold = 0.5f;
constexpr int kButtonCount = static_cast<int>(VRButton::Count);

struct Unit {
  bool operator==(const Unit&) const { return true; }
};

// What the simulation was told (raw device state).
struct DeviceFeed {
  // Indexed by the VRButton value. The trigger, grip and stick-direction slots stay unused,
  // because FedPressed derives those buttons from the axes below.
  std::array<bool, kButtonCount> buttons{};  // plain buttons: One, Two, click, near, menu
  float indexTrigger = 0;
  float handTrigger = 0;
  Vector2 stick;
  VRPose pose;
  bool hasPose = false;
};

using DeviceFrame = VRControllerFrame;

// Reset replaces this object along with the rest of the state, so handlers subscribed earlier do
// not hear events raised afterwards.
struct Events {
  Subject<Unit> mounted, unmounted, focusAcquired, focusLost;
};

// The headset the run pretends to be: a setting of the process, kept by resets.
struct RunSettings {
  int headsetCode = kDefaultHeadsetCode;
  std::string productName = "Simulated Quest";
};
// The static is built on first use, so this also works when called during static initialisation.
RunSettings& Run() {
  static RunSettings r;
  return r;
}

// What the headset and controllers are doing, per world.
struct VRState {
  EyeTextureFormat format = EyeTextureFormat::Default;
  float scale = 1.0f;
  std::function<void()> recentered;
  bool mounted = true;
  bool focus = true;
  std::unique_ptr<Events> events = std::make_unique<Events>();

  std::array<DeviceFeed, 2> feed{};
  std::array<DeviceFrame, 2> frame{};
  VRPose headFeed;
  bool headHasPose = false;
  VRPose head;

  Ref<Transform> centerEye, rightAnchor, leftAnchor;
  std::array<VRVibration, 2> vibration{};
  std::vector<VRVibrationRecord> vibrationHistory;
  std::function<void(double)> feeder;
  std::function<void(VRHand, VRVibration)> vibrationListener;
  // Room for a stage's worth of vibrations when the runtime starts, not as they come.
  VRState() { vibrationHistory.reserve(1024); }
};

VRState& S() { return detail::Local<VRState>(); }

// Right is 0 and left is 1 in both feed and frame; Poll relies on this order when it pairs frames
// with the hand anchors.
int H(VRHand hand) { return hand == VRHand::Left ? 1 : 0; }
int B(VRButton b) { return static_cast<int>(b); }

// Derives one button's pressed state from the feed. The thresholds are inclusive on both sides: a
// stick y of 0.5 presses ThumbstickUp and -0.5 presses ThumbstickDown, while 0.49 presses neither.
// Count must not be passed, since the default case would index one past the end of the array.
bool FedPressed(const DeviceFeed& f, VRButton b) {
  switch (b) {
    case VRButton::IndexTrigger: return f.indexTrigger >= kPressThreshold;
    case VRButton::HandTrigger: return f.handTrigger >= kPressThreshold;
    case VRButton::ThumbstickUp: return f.stick.y >= kPressThreshold;
    case VRButton::ThumbstickDown: return f.stick.y <= -kPressThreshold;
    case VRButton::ThumbstickRight: return f.stick.x >= kPressThreshold;
    case VRButton::ThumbstickLeft: return f.stick.x <= -kPressThreshold;
    default: return f.buttons[static_cast<size_t>(B(b))];
  }
}

// Until the device has reported a pose the anchor keeps the placement it already had, instead of
// jumping to the default pose.
void ApplyAnchor(const Ref<Transform>& anchor, const VRPose& pose, bool hasPose) {
  Transform* t = anchor.get();
  if (!t || !hasPose) return;
  t->SetLocalPosition(pose.position);
  t->SetLocalRotation(pose.rotation);
}

// The constant exists for its initialiser, which registers Poll with the engine during static
// initialisation.
[[maybe_unused]] const int kRegistered = Engine::AddEngineSystem(
    EngineSystem::VRRuntime, Phase::PlatformInput, "VRRuntime", [] { VRRuntime::Poll(); });

}  // namespace

int VRRuntime::SystemHeadsetCode() { return Run().headsetCode; }
void VRRuntime::SetSystemHeadsetCode(int code) { Run().headsetCode = code; }
const std::string& VRRuntime::ProductName() { return Run().productName; }
void VRRuntime::SetProductName(std::string name) { Run().productName = std::move(name); }
EyeTextureFormat VRRuntime::eyeTextureFormat() { return S().format; }
void VRRuntime::SetEyeTextureFormat(EyeTextureFormat f) { S().format = f; }
float VRRuntime::eyeTextureResolutionScale() { return S().scale; }
void VRRuntime::SetEyeTextureResolutionScale(float scale) { S().scale = scale; }
void VRRuntime::SetRecenteredPoseHandler(std::function<void()> h) { S().recentered = std::move(h); }
void VRRuntime::ClearRecenteredPoseHandler() { S().recentered = nullptr; }
bool VRRuntime::HasRecenteredPoseHandler() { return static_cast<bool>(S().recentered); }
void VRRuntime::RaiseRecenteredPose() {
  // Calling an empty std::function throws, so raising without a handler has to be a no-op.
  if (S().recentered) S().recentered();
}

bool VRRuntime::IsHMDMounted() { return S().mounted; }
void VRRuntime::SetHMDMounted(bool mounted) {
  // Repeating the current state raises nothing, so handlers see real changes only.
  if (S().mounted == mounted) return;
  // Stored before the event goes out, so a handler that asks IsHMDMounted gets the new value.
  S().mounted = mounted;
  (mounted ? S().events->mounted : S().events->unmounted).OnNext(Unit{});
}
bool VRRuntime::HasInputFocus() { return S().focus; }
void VRRuntime::SetInputFocus(bool focused) {
  if (S().focus == focused) return;
  // As with mounting, the new focus is stored first so that handlers read it.
  S().focus = focused;
  (focused ? S().events->focusAcquired : S().events->focusLost).OnNext(Unit{});
}
Subscription VRRuntime::OnHMDMounted(std::function<void()> h) {
  return S().events->mounted.Subscribe([h = std::move(h)](const Unit&) { h(); });
}
Subscription VRRuntime::OnHMDUnmounted(std::function<void()> h) {
  return S().events->unmounted.Subscribe([h = std::move(h)](const Unit&) { h(); });
}
Subscription VRRuntime::OnInputFocusAcquired(std::function<void()> h) {
  return S().events->focusAcquired.Subscribe([h = std::move(h)](const Unit&) { h(); });
}
Subscription VRRuntime::OnInputFocusLost(std::function<void()> h) {
  return S().events->focusLost.Subscribe([h = std::move(h)](const Unit&) { h(); });
}

const VRControllerFrame& VRRuntime::ControllerFrame(VRHand hand) { return S().frame[static_cast<size_t>(H(hand))]; }
bool VRRuntime::GetDown(VRButton b, VRHand hand) {
  // Count is the size of the arrays, not a button; without this check it would read past their
  // end.
  if (b == VRButton::Count) return false;
  return S().frame[static_cast<size_t>(H(hand))].down[static_cast<size_t>(B(b))];
}
bool VRRuntime::Get(VRButton b, VRHand hand) {
  if (b == VRButton::Count) return false;
  return S().frame[static_cast<size_t>(H(hand))].pressed[static_cast<size_t>(B(b))];
}
bool VRRuntime::GetUp(VRButton b, VRHand hand) {
  if (b == VRButton::Count) return false;
  return S().frame[static_cast<size_t>(H(hand))].up[static_cast<size_t>(B(b))];
}
// Returns the analogue value from the last poll, not the 0.5 pressed decision that Get gives for
// the same control.
float VRRuntime::GetAxis1D(VRAxis1D axis, VRHand hand) {
  const auto& f = S().frame[static_cast<size_t>(H(hand))];
  return axis == VRAxis1D::IndexTrigger ? f.indexTrigger : f.handTrigger;
}
Vector2 VRRuntime::GetThumbstick(VRHand hand) { return S().frame[static_cast<size_t>(H(hand))].stick; }
Vector3 VRRuntime::GetLocalControllerPosition(VRHand hand) {
  return S().frame[static_cast<size_t>(H(hand))].pose.position;
}
Quaternion VRRuntime::GetLocalControllerRotation(VRHand hand) {
  return S().frame[static_cast<size_t>(H(hand))].pose.rotation;
}
Vector3 VRRuntime::GetHeadPosition() { return S().head.position; }
Quaternion VRRuntime::GetHeadRotation() { return S().head.rotation; }

// Nothing moves here; the anchors are first placed by the next Poll, and an empty one is skipped
// there.
void VRRuntime::SetTrackingAnchors(Transform* centerEye, Transform* rightHand, Transform* leftHand) {
  S().centerEye = Ref<Transform>(centerEye);
  S().rightAnchor = Ref<Transform>(rightHand);
  S().leftAnchor = Ref<Transform>(leftHand);
}
Transform* VRRuntime::CenterEyeAnchor() { return S().centerEye.get(); }
Transform* VRRuntime::RightHandAnchor() { return S().rightAnchor.get(); }
Transform* VRRuntime::LeftHandAnchor() { return S().leftAnchor.get(); }

void VRRuntime::SetControllerVibration(float frequency, float amplitude, VRHand hand) {
  // Clamping comes first so that the current value, the history and the listener all get the same
  // numbers: an amplitude of 1.4 is seen as 1 by all three.
  frequency = Mathf::Clamp01(frequency);
  amplitude = Mathf::Clamp01(amplitude);
  S().vibration[static_cast<size_t>(H(hand))] = VRVibration{frequency, amplitude};
  // Each call adds a record, even when it repeats the previous values, so the history grows until
  // it is cleared or the runtime is reset.
  S().vibrationHistory.push_back(
      VRVibrationRecord{Time::frameCount(), Time::unscaledTimeAsDouble(), hand, frequency, amplitude});
  // Called last, so a listener that reads ControllerVibration or the history already finds this
  // setting there.
  if (S().vibrationListener) S().vibrationListener(hand, VRVibration{frequency, amplitude});
}
void VRRuntime::SetVibrationListener(std::function<void(VRHand, VRVibration)> listener) {
  S().vibrationListener = std::move(listener);
}
VRVibration VRRuntime::ControllerVibration(VRHand hand) { return S().vibration[static_cast<size_t>(H(hand))]; }
// This refers to the live vector, so later vibrations and clears show through it; copy it to keep
// a snapshot.
const std::vector<VRVibrationRecord>& VRRuntime::VibrationHistory() { return S().vibrationHistory; }
void VRRuntime::ClearVibrationHistory() { S().vibrationHistory.clear(); }

// Writes to the feed only, so Get and the edges do not change before the next Poll. A pressed
// trigger becomes 1, which is above the threshold, and a released one becomes 0.
void VRRuntime::SetButton(VRButton b, VRHand hand, bool pressed) {
  auto& f = S().feed[static_cast<size_t>(H(hand))];
  float v = pressed ? 1.0f : 0.0f;
  switch (b) {
    case VRButton::IndexTrigger: f.indexTrigger = v; break;
    case VRButton::HandTrigger: f.handTrigger = v; break;
    // A release clears the axis only if the stick leans that way. With y at -1 from
    // ThumbstickDown, releasing ThumbstickUp leaves -1, while releasing ThumbstickDown gives 0.
    // Opposite directions share one component, so the later press wins.
    case VRButton::ThumbstickUp: f.stick.y = pressed ? 1.0f : (f.stick.y > 0 ? 0.0f : f.stick.y); break;
    case VRButton::ThumbstickDown: f.stick.y = pressed ? -1.0f : (f.stick.y < 0 ? 0.0f : f.stick.y); break;
    case VRButton::ThumbstickRight: f.stick.x = pressed ? 1.0f : (f.stick.x > 0 ? 0.0f : f.stick.x); break;
    case VRButton::ThumbstickLeft: f.stick.x = pressed ? -1.0f : (f.stick.x < 0 ? 0.0f : f.stick.x); break;
    // Ignored here because the default case would write past the end of buttons.
    case VRButton::Count: break;
    default: f.buttons[static_cast<size_t>(B(b))] = pressed; break;
  }
}
void VRRuntime::SetAxis1D(VRAxis1D axis, VRHand hand, float value) {
  auto& f = S().feed[static_cast<size_t>(H(hand))];
  value = Mathf::Clamp01(value);
  if (axis == VRAxis1D::IndexTrigger) f.indexTrigger = value;
  else f.handTrigger = value;
}
void VRRuntime::SetThumbstick(VRHand hand, Vector2 value) {
  // Each component is clamped by itself, so a diagonal of (1, 1) is kept although its length
  // exceeds 1.
  value.x = Mathf::Clamp(value.x, -1.0f, 1.0f);
  value.y = Mathf::Clamp(value.y, -1.0f, 1.0f);
  S().feed[static_cast<size_t>(H(hand))].stick = value;
}
void VRRuntime::SetControllerPose(VRHand hand, Vector3 p, Quaternion q) {
  auto& f = S().feed[static_cast<size_t>(H(hand))];
  // Normalised here so that a scaled quaternion does not reach the getters or the anchors.
  f.pose = VRPose{p, q.normalized()};
  f.hasPose = true;
}
void VRRuntime::SetHeadPose(Vector3 p, Quaternion q) {
  S().headFeed = VRPose{p, q.normalized()};
  S().headHasPose = true;
}
// Clears the feed, not the frame, so controls that were held report GetUp at the next Poll if
// nothing presses them again first.
void VRRuntime::ReleaseAll() {
  for (auto& f : S().feed) {
    f.buttons.fill(false);
    f.indexTrigger = f.handTrigger = 0;
    f.stick = Vector2{};
  }
}

void VRRuntime::SetFeeder(std::function<void(double)> feeder) { S().feeder = std::move(feeder); }

bool VRRuntime::HasFeeder() { return static_cast<bool>(S().feeder); }

void VRRuntime::Poll() {
  auto& s = S();
  // The feeder runs before the feed is read, so what it sets counts in this same frame.
  if (s.feeder) {
    auto feeder = s.feeder;  // the feeder may replace itself
    feeder(Time::unscaledTimeAsDouble());
  }
  // Only the latest fed values are seen: a press and its release fed between two polls leave no
  // edge. A second poll with an unchanged feed clears down and up, so an extra call can hide edges
  // from later readers.
  for (size_t h = 0; h < 2; ++h) {
    const DeviceFeed& in = s.feed[h];
    DeviceFrame& out = s.frame[h];
    for (int b = 0; b < kButtonCount; ++b) {
      bool now = FedPressed(in, static_cast<VRButton>(b));
      // Must be read before pressed is overwritten below. For a trigger fed 0.2, 0.6, 0.6 and 0.4
      // over four polls, the second poll sets down, the third sets neither edge and the fourth
      // sets up.
      bool before = out.pressed[static_cast<size_t>(b)];
      out.down[static_cast<size_t>(b)] = now && !before;
      out.up[static_cast<size_t>(b)] = !now && before;
      out.pressed[static_cast<size_t>(b)] = now;
    }
    out.indexTrigger = in.indexTrigger;
    out.handTrigger = in.handTrigger;
    out.stick = in.stick;
    if (in.hasPose) out.pose = in.pose;
  }
  if (s.headHasPose) s.head = s.headFeed;
  // Anchors move after the frames are filled, so they match what the pose getters return this
  // frame.
  ApplyAnchor(s.centerEye, s.head, s.headHasPose);
  ApplyAnchor(s.rightAnchor, s.frame[0].pose, s.feed[0].hasPose);
  ApplyAnchor(s.leftAnchor, s.frame[1].pose, s.feed[1].hasPose);
}

// Drops the feeder, listener, recentre handler, anchors, history and poses together. Mounted and
// focus return to true without raising their events.
void VRRuntime::Reset() { S() = VRState{}; }

}  // namespace engine
