#pragma once
// The headset through its OpenXR runtime: an instance and a session, an action set for what
// the game reads of the controllers (triggers, grips, sticks, face buttons, the menu button,
// thumb touches, both hands' poses, vibration out) and the head's pose. Each frame, in the
// VR runtime's poll, the session's events are read (its state drives input focus and mount,
// a reference-space change raises recentring), the runtime's frame is waited for and begun,
// and the controllers' state is fed to the VR runtime, so the game reads the headset exactly
// as it reads the simulated one. In the render phase each eye is drawn from its own pose and
// field of view into the runtime's swapchain images and the frame ends with them as a
// projection layer. Vibration requests reach the runtime through the VR runtime's vibration
// listener; the game's start and stop of the XR loader begin and end the session and the
// instance.
//
// The session is bound to the window's GL context when the runtime takes GL
// (XR_KHR_opengl_enable: GLX on an X display, EGL through XR_MNDX_egl_enable); a runtime that
// only runs sessions without graphics (XR_MND_headless) gets one and no eye images. A runtime
// that is missing, offers neither, or has no headset is reported by Start and nothing
// changes: the simulated headset stays.
//
// When the runtime itself ends the session (its state goes to EXITING or LOSS_PENDING, or a
// call answers that the session or the instance is lost), the session and its eye images are
// destroyed (the instance too when it is lost), the headset counts as lost and taken off, and
// the XR loader's subsystems as stopped. After an exit only the game's next start of the
// loader makes a new session; after a loss the runtime is asked once a second whether the
// headset is back, and a new session starts when it is.
#include <openxr/openxr.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/vr/VRRuntime.h"
#include "engine/vr/XRSettings.h"
#include "platform/render/FrameTarget.h"

namespace platform {

class SceneRenderer;
class XrGlBinding;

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

// The swapchain format for the eye images among those the runtime offers (in its order of
// preference): an 8-bit sRGB one first, since the renderer's colours are already display
// colours, then plain 8-bit; 0 when the runtime offers neither.
int64_t ChooseSwapchainFormat(const std::vector<int64_t>& offered);

// An eye image's size: the runtime's recommended size times the game's render scale, within
// 16 pixels and the runtime's largest.
struct EyeImageSize {
  int width = 0;
  int height = 0;
  bool operator==(const EyeImageSize&) const = default;
};
EyeImageSize EyeImageSizeFor(EyeImageSize recommended, EyeImageSize largest, float scale);

// What draws the eye images: the renderer of the window's view (its GL context current on
// this thread), and the game's multisample count read each frame (null: none).
struct XrEyeDrawing {
  SceneRenderer* renderer = nullptr;
  std::function<int()> samples;
};

class OpenXrRuntime : public engine::XRLoaderBackend {
 public:
  enum class Graphics { None, GlXlib, GlEgl };

  // nullptr with the reason when there is no runtime, no headset or no session. Without
  // `drawing` (or a current GL context) only a session without graphics is asked for.
  static std::unique_ptr<OpenXrRuntime> Start(std::string& why, const XrEyeDrawing* drawing = nullptr);
  ~OpenXrRuntime() override;
  OpenXrRuntime(const OpenXrRuntime&) = delete;
  OpenXrRuntime& operator=(const OpenXrRuntime&) = delete;

  // Installs this runtime as the VR runtime's feeder and vibration listener, as the XR
  // loader's backend and as a render step (the destructor removes them).
  void Install();
  // Events, the frame's start, and the controllers into the VR runtime.
  void Poll();
  // The eye images and the frame's end (the render phase).
  void DrawEyes();
  void Vibrate(engine::VRHand hand, engine::VRVibration vibration);

  // The XR loader's start and stop: the instance comes and goes with the loader, the session
  // with the subsystems.
  bool Initialize() override;
  void StartSubsystems() override;
  void StopSubsystems() override;
  void Deinitialize() override;

  XrSessionState sessionState() const { return state_; }
  const std::string& systemName() const { return systemName_; }
  Graphics graphics() const { return graphics_; }
  bool hasInstance() const { return instance_ != XR_NULL_HANDLE; }
  bool hasSession() const { return session_ != XR_NULL_HANDLE; }
  EyeImageSize eyeImageSize() const { return eyeSize_; }

 private:
  OpenXrRuntime() = default;
  bool OpenInstance(std::string& why);
  bool OpenSession(std::string& why);
  void CloseSession();
  void CloseInstance();
  bool CreateActions(std::string& why);
  bool EnsureSwapchains();
  void DestroySwapchains();
  void HandleEvents();
  void BeginFrame();
  void EndFrame(bool withImages);
  void ReadControllers(XrTime at);
  void ApplyPresence();
  // How the runtime ended the session, in the order of what must go with it.
  enum class Ended { No, Exiting, SessionLost, InstanceLost };
  void NoteEnded(Ended how);
  // A call's answer that the session or the instance is lost.
  void NoteResult(XrResult r);
  void EndForRuntime();
  void TryToComeBack();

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
  bool closing_ = false;          // the game's own end of the session is under way
  Ended ended_ = Ended::No;       // seen while polling, acted on after it
  Ended waitingAfter_ = Ended::No;  // a loss whose headset may come back
  double lastTry_ = -1;           // unscaled time of the last ask whether it has
  bool installed_ = false;
  int renderStep_ = -1;
  std::string systemName_;

  // The eye images.
  XrEyeDrawing drawing_;
  bool wantGraphics_ = false;
  Graphics graphics_ = Graphics::None;
  std::unique_ptr<XrGlBinding> binding_;
  struct Swapchain {
    XrSwapchain handle = XR_NULL_HANDLE;
    std::vector<uint32_t> images;  // GL textures
  };
  std::array<Swapchain, 2> swapchains_{};
  EyeImageSize recommended_, largest_, eyeSize_;
  int64_t format_ = 0;
  FrameTarget eyes_;  // both eyes side by side, then copied into their images
  unsigned readFbo_ = 0, writeFbo_ = 0;
  bool frameBegun_ = false;
  XrFrameState frame_{};
};

}  // namespace platform
