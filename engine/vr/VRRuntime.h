#pragma once
// What the headset's runtime gives the game. The simulated runtime here is fed by tests and
// by the headless run (engine/vr/InputTimeline.h); a real runtime can sit behind the same
// calls later.
//
// Controller state is polled once per frame, in the platform-input phase, before any
// component runs: what was fed since the last poll becomes this frame's state, and the
// went-down / went-up edges are computed against the previous frame. The index trigger and
// the hand grip count as pressed at one half of their travel or more, a thumbstick direction
// at one half of full deflection or more along its axis (up and right positive).
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Reactive.h"

namespace engine {

class Transform;

enum class EyeTextureFormat { Default, R16G16B16A16_FP };

enum class VRHand { Right = 0, Left = 1 };

// Controls with the three edge states.
enum class VRButton {
  IndexTrigger,     // pressed at half travel
  HandTrigger,      // the grip; pressed at half travel
  One,              // lower face button (A right, X left)
  Two,              // upper face button (B right, Y left)
  ThumbstickClick,  // the stick pressed in
  ThumbNear,        // the thumb near the thumb-button area (proximity, not a press)
  ThumbstickUp,
  ThumbstickDown,
  ThumbstickLeft,
  ThumbstickRight,
  Menu,             // the menu button (left controller)
  Count,
};

enum class VRAxis1D { IndexTrigger, HandTrigger };

struct VRVibration {
  float frequency = 0;
  float amplitude = 0;
  bool operator==(const VRVibration&) const = default;
};

// One vibration setting as the game sent it (kept so tests can read what the hands felt).
struct VRVibrationRecord {
  int frame = 0;
  double unscaledTime = 0;
  VRHand hand = VRHand::Right;
  float frequency = 0;
  float amplitude = 0;
};

struct VRPose {
  Vector3 position;
  Quaternion rotation;
};

// One controller as the game reads it in this frame (what the getters below answer).
struct VRControllerFrame {
  static constexpr int kButtons = static_cast<int>(VRButton::Count);
  bool pressed[kButtons]{};
  bool down[kButtons]{};
  bool up[kButtons]{};
  float indexTrigger = 0;
  float handTrigger = 0;
  Vector2 stick;
  VRPose pose;
};

class VRRuntime {
 public:
  // ---- Headset -------------------------------------------------------------------------
  // The system-headset code (8 and 9 stand-alone kinds, 4098 to 4101 PC kinds).
  static int SystemHeadsetCode();
  static void SetSystemHeadsetCode(int code);
  // The headset model name the runtime reports.
  static const std::string& ProductName();
  static void SetProductName(std::string name);

  static EyeTextureFormat eyeTextureFormat();
  static void SetEyeTextureFormat(EyeTextureFormat format);
  static float eyeTextureResolutionScale();
  static void SetEyeTextureResolutionScale(float scale);

  // The recentred-pose callback; scenes register their own and the scene change clears it.
  static void SetRecenteredPoseHandler(std::function<void()> handler);
  static void ClearRecenteredPoseHandler();
  static bool HasRecenteredPoseHandler();
  static void RaiseRecenteredPose();

  // Mount and input focus. Setting a state that differs raises its event at once.
  static bool IsHMDMounted();
  static void SetHMDMounted(bool mounted);
  static bool HasInputFocus();
  static void SetInputFocus(bool focused);
  static Subscription OnHMDMounted(std::function<void()> handler);
  static Subscription OnHMDUnmounted(std::function<void()> handler);
  static Subscription OnInputFocusAcquired(std::function<void()> handler);
  static Subscription OnInputFocusLost(std::function<void()> handler);

  // ---- Controllers, as the game reads them (this frame's polled state) ---------------------
  // The whole controller at once, for a reader of every control each frame.
  static const VRControllerFrame& ControllerFrame(VRHand hand);
  static bool GetDown(VRButton button, VRHand hand);
  static bool Get(VRButton button, VRHand hand);
  static bool GetUp(VRButton button, VRHand hand);
  static float GetAxis1D(VRAxis1D axis, VRHand hand);
  static Vector2 GetThumbstick(VRHand hand);
  // Controller poses in the runtime's tracking space.
  static Vector3 GetLocalControllerPosition(VRHand hand);
  static Quaternion GetLocalControllerRotation(VRHand hand);
  static Vector3 GetHeadPosition();
  static Quaternion GetHeadRotation();

  // The camera rig's anchors. The rig registers them; from then on the runtime moves each
  // anchor's local pose with its device every frame (once the device has reported a pose).
  static void SetTrackingAnchors(Transform* centerEye, Transform* rightHand, Transform* leftHand);
  static Transform* CenterEyeAnchor();
  static Transform* RightHandAnchor();
  static Transform* LeftHandAnchor();

  // Vibration: frequency and amplitude 0 to 1; 0 and 0 is off.
  static void SetControllerVibration(float frequency, float amplitude, VRHand hand);
  static VRVibration ControllerVibration(VRHand hand);
  static const std::vector<VRVibrationRecord>& VibrationHistory();
  static void ClearVibrationHistory();
  // A real headset's runtime hears each vibration setting as the game makes it (clamped as
  // above); nullptr removes it.
  static void SetVibrationListener(std::function<void(VRHand, VRVibration)> listener);

  // ---- Feeding the simulated runtime (tests, the input timeline) ---------------------------
  // Takes effect at the next poll. Trigger and grip buttons set their axis to 1 or 0; the
  // stick directions set that component of the stick to ±1 or 0.
  static void SetButton(VRButton button, VRHand hand, bool pressed);
  static void SetAxis1D(VRAxis1D axis, VRHand hand, float value);
  static void SetThumbstick(VRHand hand, Vector2 value);
  static void SetControllerPose(VRHand hand, Vector3 localPosition, Quaternion localRotation);
  static void SetHeadPose(Vector3 localPosition, Quaternion localRotation);
  // Releases every control of both controllers (poses stay).
  static void ReleaseAll();

  // A feeder called at the start of every poll with the unscaled time (the input timeline
  // of the headless run installs one); nullptr removes it.
  static void SetFeeder(std::function<void(double unscaledTime)> feeder);
  static bool HasFeeder();

  // Polls the fed state into this frame's state (the engine calls it in the platform-input
  // phase; tests that run no engine frames may call it directly).
  static void Poll();

  // Back to a fresh runtime; the headset code and model name are settings of the run and stay.
  static void Reset();
};

}  // namespace engine
