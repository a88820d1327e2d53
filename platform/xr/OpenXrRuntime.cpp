/*
 * Connects the engine to a headset through OpenXR: it opens an instance and a session, feeds head
 * and controller state to the engine's VR runtime, and submits the eye pictures. Install hooks
 * Poll in as the engine's feeder and DrawEyes into the render phase; Poll handles events and
 * begins a frame, the game then updates, and DrawEyes draws and ends that frame. The flags
 * running_ and frameBegun_ keep these calls paired in the order OpenXR demands. Losses are only
 * noted in ended_ where they are found; Poll then closes what was lost and, unless the runtime
 * asked for the exit, tries once a second to return. Without a usable GL context it falls back to
 * a session without graphics, which still reads the controllers.
 */
#include "platform/xr/OpenXrRuntime.h"

#include <epoxy/gl.h>

#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/vr/HeadsetEvents.h"
#include "platform/render/SceneRenderer.h"
#include "platform/xr/XrGlBinding.h"

// Its name sits under the EGL platform's block of the header, whose types this file keeps out.
#ifndef XR_MNDX_EGL_ENABLE_EXTENSION_NAME
#define XR_MNDX_EGL_ENABLE_EXTENSION_NAME "XR_MNDX_egl_enable"
#endif

namespace platform {

// OpenXR looks along negative z and the engine along positive z, so only z changes sign: (1, 2,
// -3), three metres ahead, becomes (1, 2, 3).
engine::Vector3 FromXr(const XrVector3f& v) { return {v.x, v.y, -v.z}; }
// Mirroring z flips the sense of the rotations about x and y.
engine::Quaternion FromXr(const XrQuaternionf& q) { return {-q.x, -q.y, q.z, q.w}; }

// The first value is whether the headset shows the game, the second whether the game has the
// input. States outside these two, including the UNKNOWN left by CloseSession, count as neither.
HeadsetPresence PresenceFor(XrSessionState state) {
  switch (state) {
    case XR_SESSION_STATE_FOCUSED: return {true, true};
    // Shown in the headset but another application (the runtime's menu) has the input.
    case XR_SESSION_STATE_VISIBLE: return {true, false};
    default: return {false, false};
  }
}

// An amplitude of 0 or less returns the default pulse, which Vibrate takes as an order to stop.
// Otherwise both inputs are limited to 0..1, so an amplitude of 1.5 becomes 1 and a frequency of
// 0.5 becomes half of kHighestFrequencyHz.
HapticPulse PulseFor(engine::VRVibration vibration) {
  HapticPulse p;
  p.amplitude = std::clamp(vibration.amplitude, 0.0f, 1.0f);
  if (p.amplitude <= 0) return p;
  p.frequencyHz = std::clamp(vibration.frequency, 0.0f, 1.0f) * kHighestFrequencyHz;
  p.duration = kLongestPulse;
  return p;
}

// The order of preference is the renderer's, not the runtime's: with both formats offered, sRGB
// wins wherever it stands in the list. 0 means neither was offered, and OpenSession then gives up.
int64_t ChooseSwapchainFormat(const std::vector<int64_t>& offered) {
  for (int64_t wanted : {int64_t{GL_SRGB8_ALPHA8}, int64_t{GL_RGBA8}})
    if (std::find(offered.begin(), offered.end(), wanted) != offered.end()) return wanted;
  return 0;
}

// Scales the recommended size and keeps each side within the runtime's limit. A side of 2000 at
// scale 1.2 with a limit of 2160 gives 2400, cut to 2160; at scale 0.001 it gives 2, raised to 16.
// A limit of 0 counts as unknown, and the recommended size is then the ceiling.
EyeImageSize EyeImageSizeFor(EyeImageSize recommended, EyeImageSize largest, float scale) {
  // Written as a negation so that NaN fails it too; zero, negative and infinite scales also fall
  // back to 1.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  auto side = [&](int r, int most) {
    const int cap = most > 0 ? most : r;
    // The lower bound drops with a cap under 16, because std::clamp needs its low bound not to
    // exceed its high one.
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(r) * scale)), std::min(16, cap), cap);
  };
  return {side(recommended.width, largest.width), side(recommended.height, largest.height)};
}

namespace {

// OpenXR's structures start with their type; the rest is zero.
template <class T>
T XrStruct(XrStructureType type) {
  // Value initialisation clears `next` and all other fields; the runtime follows `next` as a
  // pointer, so garbage there would be read as an extension structure.
  T value{};
  value.type = type;
  return value;
}

// Qualified successes pass as well, since OpenXR gives them positive codes and errors negative
// ones. Code that needs exactly XR_SUCCESS, such as the event loop, has to compare for itself.
bool Ok(XrResult r) { return XR_SUCCEEDED(r); }

// The runtime can name a result only through a live instance; without one, or when the naming
// fails, the text holds the bare number.
std::string Describe(XrInstance instance, XrResult r) {
  char text[XR_MAX_RESULT_STRING_SIZE] = {};
  if (instance == XR_NULL_HANDLE || !Ok(xrResultToString(instance, r, text))) return "OpenXR error " + std::to_string(r);
  return text;
}

XrPath Path(XrInstance instance, const char* text) {
  XrPath path = XR_NULL_PATH;
  xrStringToPath(instance, text, &path);
  return path;
}

bool HasExtension(const std::vector<XrExtensionProperties>& list, const char* name) {
  return std::any_of(list.begin(), list.end(),
                     [&](const XrExtensionProperties& e) { return std::strcmp(e.extensionName, name) == 0; });
}

}  // namespace

// Returns a runtime with its session open, or nullptr with the reason in `why`. On failure the
// destructor closes whatever was opened so far; installed_ is still unset then, so it leaves the
// engine's hooks alone.
std::unique_ptr<OpenXrRuntime> OpenXrRuntime::Start(std::string& why, const XrEyeDrawing* drawing) {
  std::unique_ptr<OpenXrRuntime> rt(new OpenXrRuntime());
  // The loader's own error lines would repeat ours; XR_LOADER_DEBUG set by a developer wins.
  ::setenv("XR_LOADER_DEBUG", "none", 0);
  // Without a renderer no graphics are asked for, and OpenInstance goes straight to the session
  // without graphics.
  if (drawing && drawing->renderer) {
    rt->drawing_ = *drawing;
    rt->wantGraphics_ = true;
  }
  if (!rt->OpenInstance(why) || !rt->OpenSession(why)) return nullptr;
  engine::VRRuntime::SetProductName(rt->systemName_);
  const char* how = rt->graphics_ == Graphics::GlXlib  ? " (eye images through GLX)"
                    : rt->graphics_ == Graphics::GlEgl ? " (eye images through EGL)"
                                                       : " (no eye images: a session without graphics)";
  engine::Debug::Log("[XR] headset through OpenXR: " + rt->systemName_ + how);
  return rt;
}

// Makes the instance, finds the headset, creates the actions and, with graphics, checks the GL
// version and reads the eye sizes. It runs again after a lost instance, so it sets graphics_
// afresh, and each failure after the instance was made closes it again, leaving nothing half open
// for the next try.
bool OpenXrRuntime::OpenInstance(std::string& why) {
  uint32_t count = 0;
  // The usual OpenXR pair of calls: the first asks for the count, the second fills the array. Each
  // element needs its type set beforehand, or the runtime may refuse it.
  XrResult r = xrEnumerateInstanceExtensionProperties(nullptr, 0, &count, nullptr);
  if (!Ok(r)) {
    why = "no OpenXR runtime is installed (" + Describe(XR_NULL_HANDLE, r) + ")";
    return false;
  }
  std::vector<XrExtensionProperties> extensions(count, XrStruct<XrExtensionProperties>(XR_TYPE_EXTENSION_PROPERTIES));
  xrEnumerateInstanceExtensionProperties(nullptr, count, &count, extensions.data());
  // The second call may report fewer entries than the first, and the surplus would be blank.
  extensions.resize(count);
  // The eye images need the runtime to take the window's GL context as it is made: GLX as
  // it stands, EGL through Monado's extension.
  std::vector<const char*> enabled;
  graphics_ = Graphics::None;
  binding_.reset();
  if (wantGraphics_ && HasExtension(extensions, XR_KHR_OPENGL_ENABLE_EXTENSION_NAME)) {
    // This binding serves to learn whether the context is GLX or EGL; OpenSession takes a fresh
    // one for the session itself.
    binding_ = XrGlBinding::ForCurrentContext();
    if (binding_ && binding_->kind() == XrGlBinding::Kind::Xlib) {
      graphics_ = Graphics::GlXlib;
      enabled = {XR_KHR_OPENGL_ENABLE_EXTENSION_NAME};
    } else if (binding_ && HasExtension(extensions, XR_MNDX_EGL_ENABLE_EXTENSION_NAME)) {
      graphics_ = Graphics::GlEgl;
      enabled = {XR_KHR_OPENGL_ENABLE_EXTENSION_NAME, XR_MNDX_EGL_ENABLE_EXTENSION_NAME};
    } else {
      // An EGL context on a runtime without the EGL extension cannot be handed over, so the choice
      // stays None and the headless path below is tried.
      binding_.reset();
    }
  }
  // Reached when no graphics were wanted as well as when they could not be had. A session without
  // a graphics binding is legal only with the headless extension, so lacking that too ends the
  // attempt.
  if (graphics_ == Graphics::None) {
    if (!HasExtension(extensions, XR_MND_HEADLESS_EXTENSION_NAME)) {
      why = std::string("the OpenXR runtime takes neither this window's GL context (") +
            XR_KHR_OPENGL_ENABLE_EXTENSION_NAME + ", with " + XR_MNDX_EGL_ENABLE_EXTENSION_NAME +
            " for EGL) nor a session without graphics (" + XR_MND_HEADLESS_EXTENSION_NAME + ")";
      return false;
    }
    enabled = {XR_MND_HEADLESS_EXTENSION_NAME};
  }
  auto info = XrStruct<XrInstanceCreateInfo>(XR_TYPE_INSTANCE_CREATE_INFO);
  // The fields are zeroed and the copy stops one short of their size, so the names stay terminated
  // whatever their length.
  std::strncpy(info.applicationInfo.applicationName, "broom", XR_MAX_APPLICATION_NAME_SIZE - 1);
  std::strncpy(info.applicationInfo.engineName, "broom engine", XR_MAX_ENGINE_NAME_SIZE - 1);
  info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
  info.enabledExtensionCount = static_cast<uint32_t>(enabled.size());
  info.enabledExtensionNames = enabled.data();
  r = xrCreateInstance(&info, &instance_);
  if (!Ok(r)) {
    // A null handle is what Initialize, StartSubsystems and TryToComeBack read as "no instance",
    // so a failed create must leave exactly that.
    instance_ = XR_NULL_HANDLE;
    why = "the OpenXR runtime did not start (" + Describe(XR_NULL_HANDLE, r) + ")";
    return false;
  }
  auto system = XrStruct<XrSystemGetInfo>(XR_TYPE_SYSTEM_GET_INFO);
  system.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
  // The instance can exist with no headset plugged in; this is the call that finds out.
  r = xrGetSystem(instance_, &system, &system_);
  if (!Ok(r)) {
    why = "no headset is connected (" + Describe(instance_, r) + ")";
    CloseInstance();
    return false;
  }
  auto props = XrStruct<XrSystemProperties>(XR_TYPE_SYSTEM_PROPERTIES);
  // The name only serves the log and the engine's product name, so failing to get it does not stop
  // the start.
  if (Ok(xrGetSystemProperties(instance_, system_, &props))) systemName_ = props.systemName;
  // Actions belong to the instance, so each new instance needs its own before any session can
  // attach them.
  if (!CreateActions(why)) {
    CloseInstance();
    return false;
  }
  if (graphics_ != Graphics::None) {
    // The runtime must hear which GL it will be given before the session is made.
    PFN_xrGetOpenGLGraphicsRequirementsKHR requirements = nullptr;
    // Extension functions are looked up through the instance; the pointer stays null when the
    // runtime does not provide this one, and the test below covers that.
    xrGetInstanceProcAddr(instance_, "xrGetOpenGLGraphicsRequirementsKHR",
                          reinterpret_cast<PFN_xrVoidFunction*>(&requirements));
    auto needs = XrStruct<XrGraphicsRequirementsOpenGLKHR>(XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR);
    if (!requirements || !Ok(requirements(instance_, system_, &needs))) {
      why = "the OpenXR runtime did not say which OpenGL it needs";
      CloseInstance();
      return false;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // The packed version keeps major above minor, so one comparison orders them: 4.1 is below 4.3,
    // and 3.3 is below 4.0.
    if (XR_MAKE_VERSION(major, minor, 0) < needs.minApiVersionSupported) {
      why = "the OpenXR runtime needs a newer OpenGL than " + std::to_string(major) + "." + std::to_string(minor);
      CloseInstance();
      return false;
    }
    // The eyes' sizes, from the stereo view configuration.
    uint32_t n = 0;
    // Two views are needed because EndFrame draws and submits exactly two eyes.
    xrEnumerateViewConfigurationViews(instance_, system_, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 0, &n, nullptr);
    std::vector<XrViewConfigurationView> views(n, XrStruct<XrViewConfigurationView>(XR_TYPE_VIEW_CONFIGURATION_VIEW));
    if (n < 2 || !Ok(xrEnumerateViewConfigurationViews(instance_, system_, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO,
                                                       n, &n, views.data()))) {
      why = "the headset has no stereo view";
      CloseInstance();
      return false;
    }
    // The first eye's sizes stand for both; EnsureSwapchains gives both swapchains the same size,
    // and EndFrame splits its shared picture down the middle.
    recommended_ = {static_cast<int>(views[0].recommendedImageRectWidth),
                    static_cast<int>(views[0].recommendedImageRectHeight)};
    largest_ = {static_cast<int>(views[0].maxImageRectWidth), static_cast<int>(views[0].maxImageRectHeight)};
  }
  return true;
}

// Needs an instance and a system id. Opens the session with its spaces, attached actions and image
// format, but does not begin it: frames start only after the runtime reports READY and
// HandleEvents calls xrBeginSession. On failure session_ is null again.
bool OpenXrRuntime::OpenSession(std::string& why) {
  auto session = XrStruct<XrSessionCreateInfo>(XR_TYPE_SESSION_CREATE_INFO);
  session.systemId = system_;
  // The context may have been remade since the instance was (a loader restart).
  if (graphics_ != Graphics::None) {
    binding_ = XrGlBinding::ForCurrentContext();
    if (!binding_) {
      why = "no GL context is current for the headset's session";
      return false;
    }
    // The session create call reads the binding through this pointer, so binding_ has to stay
    // alive across it.
    session.next = binding_->binding();
  }
  XrResult r = xrCreateSession(instance_, &session, &session_);
  if (!Ok(r)) {
    session_ = XR_NULL_HANDLE;
    why = "the headset's session could not be made (" + Describe(instance_, r) + ")";
    return false;
  }
  auto space = XrStruct<XrReferenceSpaceCreateInfo>(XR_TYPE_REFERENCE_SPACE_CREATE_INFO);
  // An all-zero quaternion is no rotation and would be refused; w = 1 makes the identity, so the
  // space's origin is not shifted or turned.
  space.poseInReferenceSpace.orientation.w = 1;
  // LOCAL is the room in which head, hands and submitted eye poses are measured; VIEW moves with
  // the head and gives the eyes' poses relative to it.
  space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_LOCAL;
  xrCreateReferenceSpace(session_, &space, &local_);
  space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_VIEW;
  xrCreateReferenceSpace(session_, &space, &view_);
  for (int h = 0; h < 2; ++h) {
    auto hand = XrStruct<XrActionSpaceCreateInfo>(XR_TYPE_ACTION_SPACE_CREATE_INFO);
    // Both hands share one pose action; the subaction path is what makes each space follow its own
    // hand.
    hand.action = actions_.pose;
    hand.subactionPath = hands_[h];
    hand.poseInActionSpace.orientation.w = 1;
    xrCreateActionSpace(session_, &hand, &handSpaces_[h]);
  }
  auto attach = XrStruct<XrSessionActionSetsAttachInfo>(XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO);
  attach.countActionSets = 1;
  attach.actionSets = &set_;
  // A session accepts action sets once only, and the sets cannot be changed afterwards, so
  // CreateActions must have finished before this.
  r = xrAttachSessionActionSets(session_, &attach);
  if (!Ok(r)) {
    why = "the controllers' actions could not be attached (" + Describe(instance_, r) + ")";
    CloseSession();
    return false;
  }
  if (graphics_ != Graphics::None) {
    uint32_t n = 0;
    // The formats can be asked only of an existing session, which is why a poor match shows up
    // this late and has to close the session again.
    xrEnumerateSwapchainFormats(session_, 0, &n, nullptr);
    std::vector<int64_t> formats(n);
    if (n) xrEnumerateSwapchainFormats(session_, n, &n, formats.data());
    format_ = ChooseSwapchainFormat(formats);
    if (format_ == 0) {
      why = "the headset takes no eye image format the renderer draws (8-bit RGBA)";
      CloseSession();
      return false;
    }
  }
  // Announced last, so that no failed start tells the game a headset is there.
  engine::HeadsetEvents::SetPresent(true);
  return true;
}

// Ends and destroys the session with everything made from it, and does nothing when there is none,
// so the several paths that close things may each call it. The instance and its actions stay for
// the next session.
void OpenXrRuntime::CloseSession() {
  if (session_ == XR_NULL_HANDLE) return;
  if (running_) {
    // A session ends on the runtime's word: ask, let it answer, then end it. Its EXITING on
    // the way is the answer, not the runtime ending it by itself.
    closing_ = true;
    // The request makes the runtime send STOPPING, on which HandleEvents ends the session and
    // clears running_. Eight rounds limit the wait; if no answer came by then, the session is
    // ended without it.
    xrRequestExitSession(session_);
    for (int i = 0; i < 8 && running_; ++i) HandleEvents();
    if (running_) xrEndSession(session_);
    running_ = false;
    closing_ = false;
    // An exit or a lost session no longer matters once this session is closed, but a lost instance
    // does and must stay noted for Poll.
    if (ended_ != Ended::InstanceLost) ended_ = Ended::No;
  }
  // Swapchains and spaces are children of the session and go first, while their handles are still
  // valid.
  DestroySwapchains();
  // Taken by reference so that the null written back lands in the member and not in a copy.
  for (XrSpace& s : handSpaces_) {
    if (s != XR_NULL_HANDLE) xrDestroySpace(s);
    s = XR_NULL_HANDLE;
  }
  for (XrSpace* s : {&local_, &view_}) {
    if (*s != XR_NULL_HANDLE) xrDestroySpace(*s);
    *s = XR_NULL_HANDLE;
  }
  xrDestroySession(session_);
  session_ = XR_NULL_HANDLE;
  frameBegun_ = false;
  // With the state unknown, ApplyPresence reports the headset as neither worn nor focused and
  // releases held input.
  state_ = XR_SESSION_STATE_UNKNOWN;
  ApplyPresence();
}

// Closes the session first, then the instance. The action set and actions are destroyed along with
// the instance, so their handles are only cleared here.
void OpenXrRuntime::CloseInstance() {
  CloseSession();
  if (instance_ != XR_NULL_HANDLE) {
    xrDestroyInstance(instance_);
    engine::HeadsetEvents::SetPresent(false);
  }
  instance_ = XR_NULL_HANDLE;
  system_ = XR_NULL_SYSTEM_ID;
  set_ = XR_NULL_HANDLE;
  actions_ = {};
  ended_ = Ended::No;  // whatever the runtime said went with the instance
}

// Brings back the instance alone, and succeeds at once when there is one; the session follows in
// StartSubsystems.
bool OpenXrRuntime::Initialize() {
  if (instance_ != XR_NULL_HANDLE) return true;
  std::string why;
  if (OpenInstance(why)) return true;
  engine::Debug::LogWarning("[XR] the headset's runtime did not start again: " + why);
  return false;
}

// Does nothing when a session is open, so the game may call it repeatedly. After success there is
// nothing left to wait for, and the once-a-second retry stops.
void OpenXrRuntime::StartSubsystems() {
  if (session_ != XR_NULL_HANDLE) return;
  std::string why;
  // A runtime that went away took the instance with it; the loader still counts as loaded.
  if (instance_ == XR_NULL_HANDLE && !OpenInstance(why)) {
    engine::Debug::LogWarning("[XR] the headset's runtime did not start again: " + why);
    return;
  }
  if (OpenSession(why)) waitingAfter_ = Ended::No;
  else engine::Debug::LogWarning("[XR] the headset's session did not start again: " + why);
}

// Keeps the instance, so a later start only needs a new session.
void OpenXrRuntime::StopSubsystems() {
  CloseSession();
  waitingAfter_ = Ended::No;  // stopped by the game: nothing comes back by itself
}

// Also drops the instance, so the next Initialize starts from the beginning.
void OpenXrRuntime::Deinitialize() {
  CloseInstance();
  waitingAfter_ = Ended::No;
}

// Creates one action per control, shared by both hands, and suggests which physical inputs drive
// them. On failure it leaves the cleaning up to OpenInstance, which closes the instance.
bool OpenXrRuntime::CreateActions(std::string& why) {
  // Index 0 is the right hand and 1 the left; handSpaces_, ReadControllers and Vibrate all rely on
  // this order.
  hands_ = {Path(instance_, "/user/hand/right"), Path(instance_, "/user/hand/left")};
  auto setInfo = XrStruct<XrActionSetCreateInfo>(XR_TYPE_ACTION_SET_CREATE_INFO);
  // OpenXR allows only lower-case letters, digits and a few marks in the action names; the
  // localized ones are free text for the runtime's own menus.
  std::strcpy(setInfo.actionSetName, "gameplay");
  std::strcpy(setInfo.localizedActionSetName, "Gameplay");
  XrResult r = xrCreateActionSet(instance_, &setInfo, &set_);
  if (!Ok(r)) {
    why = "the controllers' action set could not be made (" + Describe(instance_, r) + ")";
    return false;
  }
  auto make = [&](XrAction& action, const char* name, XrActionType type) {
    auto info = XrStruct<XrActionCreateInfo>(XR_TYPE_ACTION_CREATE_INFO);
    std::strcpy(info.actionName, name);
    std::strcpy(info.localizedActionName, name);
    info.actionType = type;
    // Declaring both hands here is what lets later reads ask the same action for one hand at a
    // time.
    info.countSubactionPaths = 2;
    info.subactionPaths = hands_.data();
    return Ok(xrCreateAction(set_, &info, &action));
  };
  // The chain stops at the first action that fails, and one missing action is enough to give up.
  const bool made = make(actions_.trigger, "trigger", XR_ACTION_TYPE_FLOAT_INPUT) &&
                    make(actions_.grip, "grip", XR_ACTION_TYPE_FLOAT_INPUT) &&
                    make(actions_.stick, "thumbstick", XR_ACTION_TYPE_VECTOR2F_INPUT) &&
                    make(actions_.stickClick, "thumbstick_click", XR_ACTION_TYPE_BOOLEAN_INPUT) &&
                    make(actions_.thumbTouch, "thumb_touch", XR_ACTION_TYPE_BOOLEAN_INPUT) &&
                    make(actions_.one, "button_one", XR_ACTION_TYPE_BOOLEAN_INPUT) &&
                    make(actions_.two, "button_two", XR_ACTION_TYPE_BOOLEAN_INPUT) &&
                    make(actions_.menu, "menu", XR_ACTION_TYPE_BOOLEAN_INPUT) &&
                    make(actions_.pose, "hand_pose", XR_ACTION_TYPE_POSE_INPUT) &&
                    make(actions_.haptic, "vibration", XR_ACTION_TYPE_VIBRATION_OUTPUT);
  if (!made) {
    why = "the controllers' actions could not be made";
    return false;
  }
  // Touch-style controllers carry everything the game reads; the simple controller gives the
  // trigger (its select), the menu button, the poses and vibration.
  struct Binding {
    XrAction action;
    const char* path;
  };
  // The same action meets different buttons per hand: `one` is A on the right and X on the left,
  // `two` is B and Y. Menu is bound on the left only, so the right hand's menu reads as not
  // pressed.
  const std::vector<Binding> touch = {
      {actions_.trigger, "/user/hand/right/input/trigger/value"},
      {actions_.trigger, "/user/hand/left/input/trigger/value"},
      {actions_.grip, "/user/hand/right/input/squeeze/value"},
      {actions_.grip, "/user/hand/left/input/squeeze/value"},
      {actions_.stick, "/user/hand/right/input/thumbstick"},
      {actions_.stick, "/user/hand/left/input/thumbstick"},
      {actions_.stickClick, "/user/hand/right/input/thumbstick/click"},
      {actions_.stickClick, "/user/hand/left/input/thumbstick/click"},
      {actions_.thumbTouch, "/user/hand/right/input/thumbstick/touch"},
      {actions_.thumbTouch, "/user/hand/left/input/thumbstick/touch"},
      {actions_.one, "/user/hand/right/input/a/click"},
      {actions_.one, "/user/hand/left/input/x/click"},
      {actions_.two, "/user/hand/right/input/b/click"},
      {actions_.two, "/user/hand/left/input/y/click"},
      {actions_.menu, "/user/hand/left/input/menu/click"},
      {actions_.pose, "/user/hand/right/input/aim/pose"},
      {actions_.pose, "/user/hand/left/input/aim/pose"},
      {actions_.haptic, "/user/hand/right/output/haptic"},
      {actions_.haptic, "/user/hand/left/output/haptic"},
  };
  // Select is a click bound to a float action, so the runtime gives 0 or 1 with nothing between.
  // Controls not listed here are inactive under this profile, and ReadControllers takes them as 0
  // or released.
  const std::vector<Binding> simple = {
      {actions_.trigger, "/user/hand/right/input/select/click"},
      {actions_.trigger, "/user/hand/left/input/select/click"},
      {actions_.menu, "/user/hand/left/input/menu/click"},
      {actions_.pose, "/user/hand/right/input/aim/pose"},
      {actions_.pose, "/user/hand/left/input/aim/pose"},
      {actions_.haptic, "/user/hand/right/output/haptic"},
      {actions_.haptic, "/user/hand/left/output/haptic"},
  };
  auto suggest = [&](const char* profile, const std::vector<Binding>& bindings) {
    std::vector<XrActionSuggestedBinding> list;
    // Paths are turned into handles here; the list must outlive the suggest call, which reads it
    // through a plain pointer.
    for (const Binding& b : bindings) list.push_back({b.action, Path(instance_, b.path)});
    auto s = XrStruct<XrInteractionProfileSuggestedBinding>(XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING);
    s.interactionProfile = Path(instance_, profile);
    s.countSuggestedBindings = static_cast<uint32_t>(list.size());
    s.suggestedBindings = list.data();
    return Ok(xrSuggestInteractionProfileBindings(instance_, &s));
  };
  // A runtime may not know one profile; one that it takes is enough.
  const bool anyProfile = suggest("/interaction_profiles/oculus/touch_controller", touch) |
                          suggest("/interaction_profiles/khr/simple_controller", simple);
  // The single | above does not short-circuit, so the simple controller is suggested even after
  // the touch profile was taken.
  if (!anyProfile) {
    why = "the runtime took no controller bindings";
    return false;
  }
  return true;
}

// Unhooks from the engine first: the feeder, the listener and the render step all hold `this` and
// must not run once closing has begun. The loader is cleared only if it still points here, so
// another backend set since then is left in place.
OpenXrRuntime::~OpenXrRuntime() {
  if (installed_) {
    engine::VRRuntime::SetFeeder(nullptr);
    engine::VRRuntime::SetVibrationListener(nullptr);
    if (renderStep_ >= 0) engine::Engine::RemoveSystem(renderStep_);
    engine::XRLoaderManager* loader = engine::XRGeneralSettings::Instance()->Manager();
    if (loader && loader->backend() == this) loader->SetBackend(nullptr);
  }
  CloseInstance();
  // The framebuffers are made on the first drawn frame, so a run without eye images makes no GL
  // call here; otherwise the GL context must still be current.
  if (readFbo_) glDeleteFramebuffers(1, &readFbo_);
  if (writeFbo_) glDeleteFramebuffers(1, &writeFbo_);
}

// Separate from Start, so that a runtime can exist without being wired into the engine. The
// callbacks keep `this`, and the destructor takes them out again.
void OpenXrRuntime::Install() {
  installed_ = true;
  engine::VRRuntime::SetFeeder([this](double) { Poll(); });
  engine::VRRuntime::SetVibrationListener([this](engine::VRHand hand, engine::VRVibration v) { Vibrate(hand, v); });
  if (engine::XRLoaderManager* loader = engine::XRGeneralSettings::Instance()->Manager())
    loader->SetBackend(this, hasSession());
  // Poll begins the frame when the engine asks for input and this step ends it in the render
  // phase, so the game's update runs between the two.
  renderStep_ = engine::Engine::AddSystem(engine::Phase::Render, "platform headset", [this] { DrawEyes(); });
}

// Runs once per engine frame. Events come first because they decide whether the session runs at
// all; a noted loss is then dealt with before any frame call is made on a dead session.
void OpenXrRuntime::Poll() {
  HandleEvents();
  if (ended_ != Ended::No) EndForRuntime();
  if (session_ == XR_NULL_HANDLE) {
    TryToComeBack();
    return;
  }
  if (running_) BeginFrame();
  if (ended_ != Ended::No) EndForRuntime();  // the frame's calls found the session lost
}

// Only records the loss, because callers may be in the middle of an event loop or a frame; Poll
// acts on it later. When several are noted before that, the one highest in the enum's order is
// kept.
void OpenXrRuntime::NoteEnded(Ended how) {
  if (closing_ && how == Ended::Exiting) return;
  ended_ = std::max(ended_, how);
}

// Closes what the runtime ended, tells the engine and the loader, and decides whether
// TryToComeBack should try again.
void OpenXrRuntime::EndForRuntime() {
  const Ended how = ended_;
  // Cleared before closing, so that the second check in Poll does not handle the same loss twice.
  ended_ = Ended::No;
  // A lost session answers nothing more: it is not asked to exit, only destroyed.
  if (how != Ended::Exiting) running_ = false;
  // A session that is merely exiting still takes calls, so its open frame is ended properly; a
  // lost one just has the flag dropped.
  if (frameBegun_ && how == Ended::Exiting) EndFrame(false);
  frameBegun_ = false;
  if (how == Ended::InstanceLost) CloseInstance();
  else CloseSession();
  // CloseSession alone does not withdraw the headset's presence, so it is done here for the cases
  // where the instance survives.
  engine::HeadsetEvents::SetPresent(false);
  switch (how) {
    case Ended::Exiting:
      engine::Debug::LogWarning(
          "[XR] the headset's runtime ended the session: it is closed, and the game's next start of the headset makes a new one");
      break;
    case Ended::SessionLost:
      engine::Debug::LogWarning("[XR] the headset's session was lost: it is closed, and a new one starts when the headset is back");
      break;
    default:
      engine::Debug::LogWarning(
          "[XR] the OpenXR runtime went away: the session and the instance are closed, and the runtime is asked again each second");
      break;
  }
  // The game's loader hears that its subsystems stopped, so its next start makes a session.
  if (engine::XRLoaderManager* loader = engine::XRGeneralSettings::Instance()->Manager();
      installed_ && loader && loader->backend() == this) {
    loader->StopSubsystems();
  }
  // Set after the loader was told, because StopSubsystems of this class clears waitingAfter_ and
  // the loader's stop may lead there. An exit is not waited on: it was the runtime's decision, and
  // the game has to start again itself.
  waitingAfter_ = how == Ended::Exiting ? Ended::No : how;
  // The first retry therefore comes a full second after the loss.
  lastTry_ = engine::Time::unscaledTimeAsDouble();
}

// Called by Poll while there is no session. It acts only after a loss, so a headset that the game
// stopped stays stopped.
void OpenXrRuntime::TryToComeBack() {
  if (waitingAfter_ == Ended::No) return;
  constexpr double kRetrySeconds = 1.0;
  const double now = engine::Time::unscaledTimeAsDouble();
  // A clock that went back (the engine's reset) counts as time enough.
  if (now >= lastTry_ && now - lastTry_ < kRetrySeconds) return;
  // Stamped before the attempt, so a failed one also waits its second instead of repeating every
  // frame.
  lastTry_ = now;
  std::string why;
  if (instance_ == XR_NULL_HANDLE) {
    // A success here has already found the headset, since OpenInstance fails without one.
    if (!OpenInstance(why)) return;  // not back yet; said once when it went
  } else {
    // The headset is back when the runtime names the system again.
    auto system = XrStruct<XrSystemGetInfo>(XR_TYPE_SYSTEM_GET_INFO);
    system.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
    XrSystemId id = XR_NULL_SYSTEM_ID;
    if (!Ok(xrGetSystem(instance_, &system, &id))) return;
    // The runtime may name the returned headset by a new id, and OpenSession uses system_.
    system_ = id;
  }
  engine::Debug::Log("[XR] the headset is back: a new session starts");
  waitingAfter_ = Ended::No;
  engine::XRLoaderManager* loader = engine::XRGeneralSettings::Instance()->Manager();
  // Going through the loader keeps its own idea of running subsystems in step with the session;
  // without an initialised loader on this backend the session is opened directly.
  if (installed_ && loader && loader->backend() == this && loader->isInitializationComplete()) {
    loader->StartSubsystems();
  } else if (!OpenSession(why)) {
    engine::Debug::LogWarning("[XR] the headset's session did not start again: " + why);
  }
}

// Passes state_ on to the engine, so it must follow every change of that field.
void OpenXrRuntime::ApplyPresence() {
  const HeadsetPresence presence = PresenceFor(state_);
  // The game's picture is in the headset while the session is visible, with the input or not.
  engine::HeadsetEvents::SetVRFocus(presence.mounted);
  engine::VRRuntime::SetHMDMounted(presence.mounted);
  engine::VRRuntime::SetInputFocus(presence.focused);
  // Without focus ReadControllers is not called, so a button held at that moment would otherwise
  // stay pressed.
  if (!presence.focused) engine::VRRuntime::ReleaseAll();
}

// Drains the runtime's event queue and moves the session through its life: begun on READY, ended
// on STOPPING. CloseSession also calls it while it waits for the runtime to answer an exit
// request.
void OpenXrRuntime::HandleEvents() {
  if (instance_ == XR_NULL_HANDLE) return;
  auto event = XrStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
  XrResult polled = XR_SUCCESS;
  // An empty queue answers XR_EVENT_UNAVAILABLE, which is a positive code; testing with Ok here
  // would loop for ever.
  while ((polled = xrPollEvent(instance_, &event)) == XR_SUCCESS) {
    switch (event.type) {
      case XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED: {
        // The buffer is large enough for every event type, and its `type` field says which
        // structure it really holds.
        const auto& changed = reinterpret_cast<const XrEventDataSessionStateChanged&>(event);
        state_ = changed.state;
        if (state_ == XR_SESSION_STATE_EXITING) NoteEnded(Ended::Exiting);
        if (state_ == XR_SESSION_STATE_LOSS_PENDING) NoteEnded(Ended::SessionLost);
        // No frame may be waited for before the session is begun, so running_ becomes true only if
        // that succeeds; Poll looks at it before BeginFrame.
        if (state_ == XR_SESSION_STATE_READY && !running_) {
          auto begin = XrStruct<XrSessionBeginInfo>(XR_TYPE_SESSION_BEGIN_INFO);
          begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
          running_ = Ok(xrBeginSession(session_, &begin));
          if (!running_) engine::Debug::LogWarning("[XR] the headset's session did not begin");
        } else if (state_ == XR_SESSION_STATE_STOPPING && running_) {
          // A frame begun and not ended would be left hanging.
          if (frameBegun_) EndFrame(false);
          xrEndSession(session_);
          running_ = false;
        }
        ApplyPresence();
        break;
      }
      case XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING:
        // The runtime moved the origin of the room, as after a recentre, and the game is told so
        // it can realign.
        engine::VRRuntime::RaiseRecenteredPose();
        break;
      case XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING:
        NoteEnded(Ended::InstanceLost);
        break;
      default:
        break;
    }
    // The runtime wrote the event's own type into the buffer; the next poll needs it set back to
    // the generic one.
    event = XrStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
  }
  // A runtime that crashed may send no event at all, and then this error is the only sign.
  if (polled == XR_ERROR_INSTANCE_LOST) NoteEnded(Ended::InstanceLost);
}

// Picks out the two results that mean a loss; other failures pass without a note, and the next
// frame simply tries again.
void OpenXrRuntime::NoteResult(XrResult r) {
  if (r == XR_ERROR_SESSION_LOST) NoteEnded(Ended::SessionLost);
  else if (r == XR_ERROR_INSTANCE_LOST) NoteEnded(Ended::InstanceLost);
}

// Waits for the runtime's pace, begins the frame and reads input for the moment it will be shown.
// OpenXR wants wait, begin and end in strict turn, so a frame still open from before is closed
// first.
void OpenXrRuntime::BeginFrame() {
  if (frameBegun_) EndFrame(false);  // the render phase did not run (a test's bare poll)
  auto wait = XrStruct<XrFrameWaitInfo>(XR_TYPE_FRAME_WAIT_INFO);
  frame_ = XrStruct<XrFrameState>(XR_TYPE_FRAME_STATE);
  // This blocks until the runtime wants the next frame, so the whole game loop runs at the
  // headset's rate while the session runs.
  const XrResult waited = xrWaitFrame(session_, &wait, &frame_);
  if (!Ok(waited)) {
    NoteResult(waited);
    // Nothing was begun, so frameBegun_ stays false and DrawEyes skips this frame.
    return;
  }
  auto begin = XrStruct<XrFrameBeginInfo>(XR_TYPE_FRAME_BEGIN_INFO);
  const XrResult r = xrBeginFrame(session_, &begin);
  NoteResult(r);
  // Some runtimes start no frame for a session without graphics; the controllers still read.
  frameBegun_ = Ok(r) || graphics_ == Graphics::None;
  // Input comes after the wait because only then is the display time known, and poses are
  // predicted for that time. The head pose is read there too, so without focus the engine keeps
  // the last one.
  if (state_ == XR_SESSION_STATE_FOCUSED) ReadControllers(frame_.predictedDisplayTime);
  // Without eye images the frame ends now; with them, after the render phase has drawn them.
  if (graphics_ == Graphics::None && frameBegun_) EndFrame(false);
}

void OpenXrRuntime::DrawEyes() {
  if (!frameBegun_) return;
  // A begun frame has to be ended even with nothing to show; when the runtime does not want a
  // picture, it ends without images and the drawing is spared.
  EndFrame(graphics_ != Graphics::None && frame_.shouldRender && drawing_.renderer);
}

// Makes one swapchain per eye in the size the game's render scale asks for now, and keeps them
// while that size holds. Both are made or neither: a failure destroys the first too and returns
// false, and that frame is submitted without a picture.
bool OpenXrRuntime::EnsureSwapchains() {
  const EyeImageSize size = EyeImageSizeFor(recommended_, largest_, engine::VRRuntime::eyeTextureResolutionScale());
  if (size == eyeSize_ && swapchains_[0].handle != XR_NULL_HANDLE) return true;
  // The game changed its render scale: new images of the new size.
  DestroySwapchains();
  for (Swapchain& chain : swapchains_) {
    auto info = XrStruct<XrSwapchainCreateInfo>(XR_TYPE_SWAPCHAIN_CREATE_INFO);
    info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_TRANSFER_DST_BIT;
    info.format = format_;
    info.sampleCount = 1;
    info.width = static_cast<uint32_t>(size.width);
    info.height = static_cast<uint32_t>(size.height);
    info.faceCount = 1;
    info.arraySize = 1;
    info.mipCount = 1;
    if (!Ok(xrCreateSwapchain(session_, &info, &chain.handle))) {
      // Cleared so that DestroySwapchains does not try to destroy a handle that was never made.
      chain.handle = XR_NULL_HANDLE;
      engine::Debug::LogWarning("[XR] the headset's eye images could not be made");
      DestroySwapchains();
      return false;
    }
    uint32_t n = 0;
    xrEnumerateSwapchainImages(chain.handle, 0, &n, nullptr);
    std::vector<XrSwapchainImageOpenGLKHR> images(n, XrStruct<XrSwapchainImageOpenGLKHR>(XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR));
    xrEnumerateSwapchainImages(chain.handle, n, &n, reinterpret_cast<XrSwapchainImageBaseHeader*>(images.data()));
    // These are GL texture names owned by the runtime; they are kept for drawing into and are
    // never deleted here.
    for (const auto& image : images) chain.images.push_back(image.image);
  }
  // Recorded only once both chains exist, since a matching size is what lets the next call return
  // early.
  eyeSize_ = size;
  return true;
}

void OpenXrRuntime::DestroySwapchains() {
  for (Swapchain& chain : swapchains_) {
    if (chain.handle != XR_NULL_HANDLE) xrDestroySwapchain(chain.handle);
    chain = {};
  }
  // A zero size matches no wanted size, so the next EnsureSwapchains builds new chains.
  eyeSize_ = {};
}

// Draws both eyes side by side into one target, copies each half into its swapchain image and ends
// the frame. When a step fails, the frame still ends, only without a layer, so the begin is always
// matched.
void OpenXrRuntime::EndFrame(bool withImages) {
  // Cleared up front, so the frame counts as closed whatever xrEndFrame answers and is not ended
  // twice.
  frameBegun_ = false;
  std::array<XrView, 2> inHead{}, inRoom{};
  std::array<XrCompositionLayerProjectionView, 2> submitted{};
  auto layer = XrStruct<XrCompositionLayerProjection>(XR_TYPE_COMPOSITION_LAYER_PROJECTION);
  const XrCompositionLayerBaseHeader* layers[] = {reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer)};
  bool drawn = false;
  if (withImages && EnsureSwapchains()) {
    // Each eye's pose in the room for the runtime, and on the head for drawing: the game's
    // camera already rides the head pose read at this frame's start.
    auto locate = [&](XrSpace space, std::array<XrView, 2>& out) {
      auto info = XrStruct<XrViewLocateInfo>(XR_TYPE_VIEW_LOCATE_INFO);
      info.viewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
      info.displayTime = frame_.predictedDisplayTime;
      info.space = space;
      auto state = XrStruct<XrViewState>(XR_TYPE_VIEW_STATE);
      for (XrView& v : out) v = XrStruct<XrView>(XR_TYPE_VIEW);
      uint32_t n = 0;
      return Ok(xrLocateViews(session_, &info, &state, 2, &n, out.data())) && n == 2 &&
             (state.viewStateFlags & XR_VIEW_STATE_ORIENTATION_VALID_BIT);
    };
    // Both are needed: drawing with one and submitting without the other would show the picture in
    // the wrong place.
    if (locate(view_, inHead) && locate(local_, inRoom)) {
      std::vector<EyeView> eyes(2);
      for (int e = 0; e < 2; ++e) {
        EyeView& eye = eyes[static_cast<size_t>(e)];
        eye.posed = true;
        // The left eye starts at 0 and the right at 0.5, each half a target wide, which matches
        // the halves copied below.
        eye.viewportX = 0.5f * static_cast<float>(e);
        eye.viewportWidth = 0.5f;
        eye.offset = FromXr(inHead[e].pose.position);
        eye.turn = FromXr(inHead[e].pose.orientation);
        // OpenXR gives left and down as negative angles, as EyeView wants them: -45 degrees
        // becomes -1. Each side has its own value because headset lenses are rarely symmetric.
        eye.tanLeft = std::tan(inHead[e].fov.angleLeft);
        eye.tanRight = std::tan(inHead[e].fov.angleRight);
        eye.tanUp = std::tan(inHead[e].fov.angleUp);
        eye.tanDown = std::tan(inHead[e].fov.angleDown);
      }
      // One target holds both eyes: at 2000 by 2200 per eye it is 4000 by 2200. The sample count
      // is asked for each frame, so a changed setting takes effect at once.
      eyes_.Ensure(eyeSize_.width * 2, eyeSize_.height, drawing_.samples ? drawing_.samples() : 1);
      // One call draws both eyes, so cameras that draw into textures do their work once per frame
      // and not once per eye.
      drawing_.renderer->Render(eyes_, eyes);
      if (!readFbo_) glGenFramebuffers(1, &readFbo_);
      if (!writeFbo_) glGenFramebuffers(1, &writeFbo_);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
      glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, eyes_.colorTexture(), 0);
      drawn = true;
      for (int e = 0; e < 2; ++e) {
        Swapchain& chain = swapchains_[static_cast<size_t>(e)];
        uint32_t index = 0;
        auto acquire = XrStruct<XrSwapchainImageAcquireInfo>(XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO);
        auto wait = XrStruct<XrSwapchainImageWaitInfo>(XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO);
        wait.timeout = 100'000'000;  // 0.1 s: a stuck compositor must not hang the game
        // The index is checked before it picks a texture from the list. A failure drops the layer
        // for both eyes, yet the loop goes on so the other eye's acquire and release stay paired.
        if (!Ok(xrAcquireSwapchainImage(chain.handle, &acquire, &index)) || index >= chain.images.size()) {
          drawn = false;
          continue;
        }
        if (Ok(xrWaitSwapchainImage(chain.handle, &wait))) {
          glBindFramebuffer(GL_DRAW_FRAMEBUFFER, writeFbo_);
          glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, chain.images[index], 0);
          // With eyes 2000 wide, the second eye reads x from 2000 to 4000 and writes 0 to 2000.
          // The sizes are equal, so nearest filtering copies pixel for pixel.
          glBlitFramebuffer(e * eyeSize_.width, 0, (e + 1) * eyeSize_.width, eyeSize_.height, 0, 0, eyeSize_.width,
                            eyeSize_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
          // The runtime's texture is detached before its image is released, since it is not ours
          // to touch after that.
          glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        } else {
          drawn = false;
        }
        auto release = XrStruct<XrSwapchainImageReleaseInfo>(XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO);
        xrReleaseSwapchainImage(chain.handle, &release);
        auto& view = submitted[static_cast<size_t>(e)];
        view = XrStruct<XrCompositionLayerProjectionView>(XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW);
        // The room pose goes to the runtime, in the same space the layer names below, so it can
        // correct for head movement between drawing and display.
        view.pose = inRoom[e].pose;
        view.fov = inRoom[e].fov;
        view.subImage.swapchain = chain.handle;
        view.subImage.imageRect = {{0, 0}, {eyeSize_.width, eyeSize_.height}};
      }
      glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
      // Puts the default framebuffer back for whatever draws next.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
  }
  layer.space = local_;
  layer.viewCount = 2;
  layer.views = submitted.data();
  auto end = XrStruct<XrFrameEndInfo>(XR_TYPE_FRAME_END_INFO);
  // This has to be the time xrWaitFrame predicted, the same one the eyes were located for.
  end.displayTime = frame_.predictedDisplayTime;
  end.environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
  // With no layer the headset shows nothing from the game for this frame, and the half-filled
  // views in `submitted` are never read.
  end.layerCount = drawn ? 1 : 0;
  end.layers = drawn ? layers : nullptr;
  NoteResult(xrEndFrame(session_, &end));
}

// Copies the controllers' buttons, axes and poses and the head's pose into the engine's VR
// runtime, for the display time given. Poses are in the LOCAL space, turned to the engine's axes.
void OpenXrRuntime::ReadControllers(XrTime at) {
  // A null subaction path stands for all of them, so one sync covers both hands.
  XrActiveActionSet active{set_, XR_NULL_PATH};
  auto sync = XrStruct<XrActionsSyncInfo>(XR_TYPE_ACTIONS_SYNC_INFO);
  sync.countActiveActionSets = 1;
  sync.activeActionSets = &active;
  // The states read below are those of the last sync; if it fails, the engine keeps its previous
  // values.
  if (!Ok(xrSyncActions(session_, &sync))) return;
  using engine::VRButton;
  using engine::VRRuntime;
  for (int h = 0; h < 2; ++h) {
    // The number indexes hands_ as well, so VRHand has to count right as 0 and left as 1.
    const auto hand = static_cast<engine::VRHand>(h);
    // A control that is unbound or whose controller is off is not active and reads as 0, so it
    // cannot stay stuck at its last value.
    auto floatOf = [&](XrAction a) {
      XrActionStateGetInfo get{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, a, hands_[h]};
      auto s = XrStruct<XrActionStateFloat>(XR_TYPE_ACTION_STATE_FLOAT);
      return Ok(xrGetActionStateFloat(session_, &get, &s)) && s.isActive ? s.currentState : 0.0f;
    };
    auto boolOf = [&](XrAction a) {
      XrActionStateGetInfo get{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, a, hands_[h]};
      auto s = XrStruct<XrActionStateBoolean>(XR_TYPE_ACTION_STATE_BOOLEAN);
      return Ok(xrGetActionStateBoolean(session_, &get, &s)) && s.isActive && s.currentState;
    };
    XrActionStateGetInfo get{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, actions_.stick, hands_[h]};
    auto stick = XrStruct<XrActionStateVector2f>(XR_TYPE_ACTION_STATE_VECTOR2F);
    // Starts at zero, so an inactive stick rests in the middle.
    engine::Vector2 s{};
    if (Ok(xrGetActionStateVector2f(session_, &get, &stick)) && stick.isActive)
      s = {stick.currentState.x, stick.currentState.y};
    VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, hand, floatOf(actions_.trigger));
    VRRuntime::SetAxis1D(engine::VRAxis1D::HandTrigger, hand, floatOf(actions_.grip));
    VRRuntime::SetThumbstick(hand, s);
    VRRuntime::SetButton(VRButton::ThumbstickClick, hand, boolOf(actions_.stickClick));
    VRRuntime::SetButton(VRButton::ThumbNear, hand, boolOf(actions_.thumbTouch));
    VRRuntime::SetButton(VRButton::One, hand, boolOf(actions_.one));
    VRRuntime::SetButton(VRButton::Two, hand, boolOf(actions_.two));
    VRRuntime::SetButton(VRButton::Menu, hand, boolOf(actions_.menu));
    auto where = XrStruct<XrSpaceLocation>(XR_TYPE_SPACE_LOCATION);
    constexpr XrSpaceLocationFlags kTracked = XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT;
    // Both position and orientation must be valid before the pose is passed on; otherwise the hand
    // stays where it was last seen.
    if (Ok(xrLocateSpace(handSpaces_[h], local_, at, &where)) && (where.locationFlags & kTracked) == kTracked)
      VRRuntime::SetControllerPose(hand, FromXr(where.pose.position), FromXr(where.pose.orientation));
  }
  auto head = XrStruct<XrSpaceLocation>(XR_TYPE_SPACE_LOCATION);
  // The head is the VIEW space located in LOCAL, at the same moment as the hands, so all three fit
  // together.
  if (Ok(xrLocateSpace(view_, local_, at, &head))) {
    if (head.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT)
      VRRuntime::SetHeadPose(FromXr(head.pose.position), FromXr(head.pose.orientation));
    // Tracked: the sensors see the head now, not a pose carried over from before.
    engine::HeadsetEvents::SetTracked((head.locationFlags & XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT) != 0);
  }
}

// The engine calls this through the listener set in Install. A vibration asked for while no
// session runs is dropped, not kept for later.
void OpenXrRuntime::Vibrate(engine::VRHand hand, engine::VRVibration vibration) {
  if (!running_) return;
  const int h = hand == engine::VRHand::Left ? 1 : 0;
  XrHapticActionInfo info{XR_TYPE_HAPTIC_ACTION_INFO, nullptr, actions_.haptic, hands_[h]};
  const HapticPulse pulse = PulseFor(vibration);
  // Zero strength needs its own call, because a pulse started earlier goes on until it is stopped
  // or its time is up.
  if (pulse.amplitude <= 0) {
    xrStopHapticFeedback(session_, &info);
    return;
  }
  auto buzz = XrStruct<XrHapticVibration>(XR_TYPE_HAPTIC_VIBRATION);
  buzz.amplitude = pulse.amplitude;
  buzz.duration = pulse.duration;
  // A frequency of 0 leaves the choice to the runtime, which picks what suits the controller's
  // motor.
  buzz.frequency = pulse.frequencyHz > 0 ? pulse.frequencyHz : XR_FREQUENCY_UNSPECIFIED;
  xrApplyHapticFeedback(session_, &info, reinterpret_cast<const XrHapticBaseHeader*>(&buzz));
}

}  // namespace platform
