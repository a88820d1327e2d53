#include "platform/xr/OpenXrRuntime.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/Log.h"

namespace platform {

engine::Vector3 FromXr(const XrVector3f& v) { return {v.x, v.y, -v.z}; }
// Mirroring z flips the sense of the rotations about x and y.
engine::Quaternion FromXr(const XrQuaternionf& q) { return {-q.x, -q.y, q.z, q.w}; }

HeadsetPresence PresenceFor(XrSessionState state) {
  switch (state) {
    case XR_SESSION_STATE_FOCUSED: return {true, true};
    // Shown in the headset but another application (the runtime's menu) has the input.
    case XR_SESSION_STATE_VISIBLE: return {true, false};
    default: return {false, false};
  }
}

HapticPulse PulseFor(engine::VRVibration vibration) {
  HapticPulse p;
  p.amplitude = std::clamp(vibration.amplitude, 0.0f, 1.0f);
  if (p.amplitude <= 0) return p;
  p.frequencyHz = std::clamp(vibration.frequency, 0.0f, 1.0f) * kHighestFrequencyHz;
  p.duration = kLongestPulse;
  return p;
}

namespace {

// OpenXR's structures start with their type; the rest is zero.
template <class T>
T XrStruct(XrStructureType type) {
  T value{};
  value.type = type;
  return value;
}

bool Ok(XrResult r) { return XR_SUCCEEDED(r); }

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

}  // namespace

std::unique_ptr<OpenXrRuntime> OpenXrRuntime::Start(std::string& why) {
  std::unique_ptr<OpenXrRuntime> rt(new OpenXrRuntime());
  // The loader's own error lines would repeat ours; XR_LOADER_DEBUG set by a developer wins.
  ::setenv("XR_LOADER_DEBUG", "none", 0);
  uint32_t count = 0;
  XrResult r = xrEnumerateInstanceExtensionProperties(nullptr, 0, &count, nullptr);
  if (!Ok(r)) {
    why = "no OpenXR runtime is installed (" + Describe(XR_NULL_HANDLE, r) + ")";
    return nullptr;
  }
  std::vector<XrExtensionProperties> extensions(count, XrStruct<XrExtensionProperties>(XR_TYPE_EXTENSION_PROPERTIES));
  xrEnumerateInstanceExtensionProperties(nullptr, count, &count, extensions.data());
  const bool headless = std::any_of(extensions.begin(), extensions.end(), [](const XrExtensionProperties& e) {
    return std::strcmp(e.extensionName, XR_MND_HEADLESS_EXTENSION_NAME) == 0;
  });
  if (!headless) {
    // Submitting the eye images needs the GL window's binding, which this build does not make yet.
    why = "the OpenXR runtime cannot run a session without a graphics binding (" XR_MND_HEADLESS_EXTENSION_NAME
          " is missing)";
    return nullptr;
  }
  const char* enabled[] = {XR_MND_HEADLESS_EXTENSION_NAME};
  auto info = XrStruct<XrInstanceCreateInfo>(XR_TYPE_INSTANCE_CREATE_INFO);
  std::strncpy(info.applicationInfo.applicationName, "broom", XR_MAX_APPLICATION_NAME_SIZE - 1);
  std::strncpy(info.applicationInfo.engineName, "broom engine", XR_MAX_ENGINE_NAME_SIZE - 1);
  info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
  info.enabledExtensionCount = 1;
  info.enabledExtensionNames = enabled;
  r = xrCreateInstance(&info, &rt->instance_);
  if (!Ok(r)) {
    why = "the OpenXR runtime did not start (" + Describe(XR_NULL_HANDLE, r) + ")";
    return nullptr;
  }
  auto system = XrStruct<XrSystemGetInfo>(XR_TYPE_SYSTEM_GET_INFO);
  system.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
  r = xrGetSystem(rt->instance_, &system, &rt->system_);
  if (!Ok(r)) {
    why = "no headset is connected (" + Describe(rt->instance_, r) + ")";
    return nullptr;
  }
  auto props = XrStruct<XrSystemProperties>(XR_TYPE_SYSTEM_PROPERTIES);
  if (Ok(xrGetSystemProperties(rt->instance_, rt->system_, &props))) rt->systemName_ = props.systemName;
  if (!rt->CreateActions(why)) return nullptr;
  auto session = XrStruct<XrSessionCreateInfo>(XR_TYPE_SESSION_CREATE_INFO);
  session.systemId = rt->system_;
  r = xrCreateSession(rt->instance_, &session, &rt->session_);
  if (!Ok(r)) {
    why = "the headset's session could not be made (" + Describe(rt->instance_, r) + ")";
    return nullptr;
  }
  auto space = XrStruct<XrReferenceSpaceCreateInfo>(XR_TYPE_REFERENCE_SPACE_CREATE_INFO);
  space.poseInReferenceSpace.orientation.w = 1;
  space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_LOCAL;
  xrCreateReferenceSpace(rt->session_, &space, &rt->local_);
  space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_VIEW;
  xrCreateReferenceSpace(rt->session_, &space, &rt->view_);
  for (int h = 0; h < 2; ++h) {
    auto hand = XrStruct<XrActionSpaceCreateInfo>(XR_TYPE_ACTION_SPACE_CREATE_INFO);
    hand.action = rt->actions_.pose;
    hand.subactionPath = rt->hands_[h];
    hand.poseInActionSpace.orientation.w = 1;
    xrCreateActionSpace(rt->session_, &hand, &rt->handSpaces_[h]);
  }
  auto attach = XrStruct<XrSessionActionSetsAttachInfo>(XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO);
  attach.countActionSets = 1;
  attach.actionSets = &rt->set_;
  r = xrAttachSessionActionSets(rt->session_, &attach);
  if (!Ok(r)) {
    why = "the controllers' actions could not be attached (" + Describe(rt->instance_, r) + ")";
    return nullptr;
  }
  engine::VRRuntime::SetProductName(rt->systemName_);
  engine::Debug::Log("[XR] headset through OpenXR: " + rt->systemName_);
  return rt;
}

bool OpenXrRuntime::CreateActions(std::string& why) {
  hands_ = {Path(instance_, "/user/hand/right"), Path(instance_, "/user/hand/left")};
  auto setInfo = XrStruct<XrActionSetCreateInfo>(XR_TYPE_ACTION_SET_CREATE_INFO);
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
    info.countSubactionPaths = 2;
    info.subactionPaths = hands_.data();
    return Ok(xrCreateAction(set_, &info, &action));
  };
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
  if (!anyProfile) {
    why = "the runtime took no controller bindings";
    return false;
  }
  return true;
}

OpenXrRuntime::~OpenXrRuntime() {
  if (installed_) {
    engine::VRRuntime::SetFeeder(nullptr);
    engine::VRRuntime::SetVibrationListener(nullptr);
  }
  if (session_ != XR_NULL_HANDLE) {
    if (running_) xrEndSession(session_);
    xrDestroySession(session_);
  }
  if (instance_ != XR_NULL_HANDLE) xrDestroyInstance(instance_);
}

void OpenXrRuntime::Install() {
  installed_ = true;
  engine::VRRuntime::SetFeeder([this](double) { Poll(); });
  engine::VRRuntime::SetVibrationListener([this](engine::VRHand hand, engine::VRVibration v) { Vibrate(hand, v); });
}

void OpenXrRuntime::Poll() {
  HandleEvents();
  if (running_) RunFrame();
}

void OpenXrRuntime::HandleEvents() {
  auto event = XrStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
  while (xrPollEvent(instance_, &event) == XR_SUCCESS) {
    switch (event.type) {
      case XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED: {
        const auto& changed = reinterpret_cast<const XrEventDataSessionStateChanged&>(event);
        state_ = changed.state;
        if (state_ == XR_SESSION_STATE_READY && !running_) {
          auto begin = XrStruct<XrSessionBeginInfo>(XR_TYPE_SESSION_BEGIN_INFO);
          begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
          running_ = Ok(xrBeginSession(session_, &begin));
          if (!running_) engine::Debug::LogWarning("[XR] the headset's session did not begin");
        } else if (state_ == XR_SESSION_STATE_STOPPING && running_) {
          xrEndSession(session_);
          running_ = false;
        }
        const HeadsetPresence presence = PresenceFor(state_);
        engine::VRRuntime::SetHMDMounted(presence.mounted);
        engine::VRRuntime::SetInputFocus(presence.focused);
        if (!presence.focused) engine::VRRuntime::ReleaseAll();
        break;
      }
      case XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING:
        engine::VRRuntime::RaiseRecenteredPose();
        break;
      case XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING:
        engine::Debug::LogWarning("[XR] the OpenXR runtime is going away");
        running_ = false;
        break;
      default:
        break;
    }
    event = XrStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
  }
}

void OpenXrRuntime::RunFrame() {
  auto wait = XrStruct<XrFrameWaitInfo>(XR_TYPE_FRAME_WAIT_INFO);
  auto frame = XrStruct<XrFrameState>(XR_TYPE_FRAME_STATE);
  if (!Ok(xrWaitFrame(session_, &wait, &frame))) return;
  auto begin = XrStruct<XrFrameBeginInfo>(XR_TYPE_FRAME_BEGIN_INFO);
  xrBeginFrame(session_, &begin);
  if (state_ == XR_SESSION_STATE_FOCUSED) ReadControllers(frame.predictedDisplayTime);
  auto end = XrStruct<XrFrameEndInfo>(XR_TYPE_FRAME_END_INFO);
  end.displayTime = frame.predictedDisplayTime;
  end.environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
  xrEndFrame(session_, &end);
}

void OpenXrRuntime::ReadControllers(XrTime at) {
  XrActiveActionSet active{set_, XR_NULL_PATH};
  auto sync = XrStruct<XrActionsSyncInfo>(XR_TYPE_ACTIONS_SYNC_INFO);
  sync.countActiveActionSets = 1;
  sync.activeActionSets = &active;
  if (!Ok(xrSyncActions(session_, &sync))) return;
  using engine::VRButton;
  using engine::VRRuntime;
  for (int h = 0; h < 2; ++h) {
    const auto hand = static_cast<engine::VRHand>(h);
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
    if (Ok(xrLocateSpace(handSpaces_[h], local_, at, &where)) && (where.locationFlags & kTracked) == kTracked)
      VRRuntime::SetControllerPose(hand, FromXr(where.pose.position), FromXr(where.pose.orientation));
  }
  auto head = XrStruct<XrSpaceLocation>(XR_TYPE_SPACE_LOCATION);
  if (Ok(xrLocateSpace(view_, local_, at, &head)) && (head.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT))
    VRRuntime::SetHeadPose(FromXr(head.pose.position), FromXr(head.pose.orientation));
}

void OpenXrRuntime::Vibrate(engine::VRHand hand, engine::VRVibration vibration) {
  if (!running_) return;
  const int h = hand == engine::VRHand::Left ? 1 : 0;
  XrHapticActionInfo info{XR_TYPE_HAPTIC_ACTION_INFO, nullptr, actions_.haptic, hands_[h]};
  const HapticPulse pulse = PulseFor(vibration);
  if (pulse.amplitude <= 0) {
    xrStopHapticFeedback(session_, &info);
    return;
  }
  auto buzz = XrStruct<XrHapticVibration>(XR_TYPE_HAPTIC_VIBRATION);
  buzz.amplitude = pulse.amplitude;
  buzz.duration = pulse.duration;
  buzz.frequency = pulse.frequencyHz > 0 ? pulse.frequencyHz : XR_FREQUENCY_UNSPECIFIED;
  xrApplyHapticFeedback(session_, &info, reinterpret_cast<const XrHapticBaseHeader*>(&buzz));
}

}  // namespace platform
