#pragma once
// The headset through its OpenXR runtime: an instance and a session, an action set for what
// the game reads of the controllers (triggers, grips, sticks, face buttons, the menu button,
// thumb touches, both hands' poses, vibration out) and the head's pose. Each frame, in the
// VR runtime's poll, the session's events are read (its state drives input focus and mount,
// a reference-space change raises recentring), the runtime's frame is waited for and ended,
// and the controllers' state is fed to the VR runtime, so the game reads the headset exactly
// as it reads the simulated one. Vibration requests reach the runtime through the VR
// runtime's vibration listener.
//
// A runtime that is missing, or has no headset, is reported by Start and nothing changes:
// the simulated headset stays.
#include <openxr/openxr.h>

#include <array>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/vr/VRRuntime.h"

namespace platform {

// OpenXR is right-handed with -z forward; the engine is left-handed with +z forward.
engine::Vector3 FromXr(const XrVector3f& v);
engine::Quaternion FromXr(const XrQuaternionf& q);

// What a session state means to the game.
struct HeadsetPresence {
  bool mounted = false;
  bool focused = false;
  bool operator==(const HeadsetPresence&) const = default;
};
HeadsetPresence PresenceFor(XrSessionState state);

// A vibration setting of the game (0 to 1 each) as the runtime takes it: amplitude clamped to
// 0..1, a frequency in Hz (unspecified at 0), and a bounded duration so that a lost "off"
// never leaves a controller buzzing. Off is an amplitude of 0.
struct HapticPulse {
  float amplitude = 0;
  float frequencyHz = 0;  // 0: XR_FREQUENCY_UNSPECIFIED
  XrDuration duration = 0;
};
HapticPulse PulseFor(engine::VRVibration vibration);
inline constexpr XrDuration kLongestPulse = 2'000'000'000;  // 2 s
inline constexpr float kHighestFrequencyHz = 320.0f;

class OpenXrRuntime {
 public:
  // nullptr with the reason when there is no runtime, no headset or no session.
  static std::unique_ptr<OpenXrRuntime> Start(std::string& why);
  ~OpenXrRuntime();
  OpenXrRuntime(const OpenXrRuntime&) = delete;
  OpenXrRuntime& operator=(const OpenXrRuntime&) = delete;

  // Installs this runtime as the VR runtime's feeder and vibration listener (Stop removes them).
  void Install();
  // Events, the frame, and the controllers into the VR runtime.
  void Poll();
  void Vibrate(engine::VRHand hand, engine::VRVibration vibration);

  XrSessionState sessionState() const { return state_; }
  const std::string& systemName() const { return systemName_; }

 private:
  OpenXrRuntime() = default;
  bool CreateActions(std::string& why);
  void HandleEvents();
  void RunFrame();
  void ReadControllers(XrTime at);

  XrInstance instance_ = XR_NULL_HANDLE;
  XrSystemId system_ = XR_NULL_SYSTEM_ID;
  XrSession session_ = XR_NULL_HANDLE;
  XrSpace local_ = XR_NULL_HANDLE;
  XrSpace view_ = XR_NULL_HANDLE;
  XrActionSet set_ = XR_NULL_HANDLE;
  std::array<XrPath, 2> hands_{};  // right, left (the engine's hand order)
  struct Actions {
    XrAction trigger = XR_NULL_HANDLE, grip = XR_NULL_HANDLE, stick = XR_NULL_HANDLE, stickClick = XR_NULL_HANDLE,
             thumbTouch = XR_NULL_HANDLE, one = XR_NULL_HANDLE, two = XR_NULL_HANDLE, menu = XR_NULL_HANDLE,
             pose = XR_NULL_HANDLE, haptic = XR_NULL_HANDLE;
  } actions_;
  std::array<XrSpace, 2> handSpaces_{};
  XrSessionState state_ = XR_SESSION_STATE_UNKNOWN;
  bool running_ = false;
  bool installed_ = false;
  std::string systemName_;
};

}  // namespace platform
