// A small OpenXR runtime for the tests: the loader loads it through a manifest
// (XR_RUNTIME_JSON), and a test plays the headset through the functions at the end of this
// file (controls by binding path, poses, session states, reference-space changes) and reads
// back the vibration the game sent. One instance and one session at a time; everything runs
// on the caller's thread. Only what the game's OpenXR runtime calls is here.
#include <openxr/openxr.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// OpenXR's structures start with their type; the rest is zero.
template <class T>
T XrStruct(XrStructureType type) {
  T value{};
  value.type = type;
  return value;
}

// The loader's side of the negotiation (the loader's runtime interface, version 1).
enum LoaderStruct { kUninitialized = 0, kLoaderInfo = 1, kApiLayerRequest = 2, kRuntimeRequest = 3 };
struct NegotiateLoaderInfo {
  int structType;
  uint32_t structVersion;
  size_t structSize;
  uint32_t minInterfaceVersion;
  uint32_t maxInterfaceVersion;
  XrVersion minApiVersion;
  XrVersion maxApiVersion;
};
struct NegotiateRuntimeRequest {
  int structType;
  uint32_t structVersion;
  size_t structSize;
  uint32_t runtimeInterfaceVersion;
  XrVersion runtimeApiVersion;
  PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

struct Action {
  std::string name;
  XrActionType type{};
};

struct Haptic {
  std::string path;
  float amplitude = 0;
  float frequency = 0;
  XrDuration duration = 0;
  bool stopped = false;
};

struct Runtime {
  std::vector<std::string> paths{""};  // XrPath n is paths[n]
  std::vector<Action> actions{{}};     // XrAction n is actions[n]
  std::map<std::string, std::vector<std::pair<uint64_t, std::string>>> bindings;  // profile -> (action, path)
  std::map<std::string, float> controls;                                         // binding path -> value
  std::map<std::string, XrPosef> poses;                                          // "head" or a pose path
  std::vector<std::pair<uint64_t, uint64_t>> actionSpaces{{0, 0}};                // (action, hand) by space - 0x100
  std::deque<XrEventDataBuffer> events;
  std::vector<Haptic> haptics;
  bool instance = false, session = false, running = false, focusedAfterFrame = false;
  XrTime now = 1'000'000;
  int frames = 0;
};

Runtime& R() {
  static Runtime r;
  return r;
}
std::mutex& Lock() {
  static std::mutex m;
  return m;
}

XrPath PathOf(const std::string& text) {
  auto& p = R().paths;
  for (size_t i = 1; i < p.size(); ++i)
    if (p[i] == text) return i;
  p.push_back(text);
  return p.size() - 1;
}

void PushState(XrSessionState state) {
  auto b = XrStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
  auto& e = reinterpret_cast<XrEventDataSessionStateChanged&>(b);
  e.type = XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED;
  e.session = reinterpret_cast<XrSession>(2);
  e.state = state;
  e.time = R().now;
  R().events.push_back(b);
}

// The control an action reads for a hand: the first suggested binding of the action below
// that hand, for the touch controllers this headset has (the simple profile when the game
// suggested no other).
const std::string* BindingFor(XrAction action, XrPath hand) {
  const std::string& prefix = R().paths[hand];
  for (const char* profile : {"/interaction_profiles/oculus/touch_controller", "/interaction_profiles/khr/simple_controller"}) {
    auto it = R().bindings.find(profile);
    if (it == R().bindings.end()) continue;
    for (auto& [a, path] : it->second)
      if (a == reinterpret_cast<uint64_t>(action) && path.rfind(prefix, 0) == 0) return &path;
    return nullptr;
  }
  return nullptr;
}

float ControlValue(XrAction action, XrPath hand) {
  const std::string* path = BindingFor(action, hand);
  if (!path) return 0;
  auto it = R().controls.find(*path);
  return it == R().controls.end() ? 0.0f : it->second;
}

#define ENTRY extern "C"

ENTRY XrResult EnumerateInstanceExtensionProperties(const char*, uint32_t capacity, uint32_t* count,
                                                    XrExtensionProperties* props) {
  *count = 1;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 1) return XR_ERROR_SIZE_INSUFFICIENT;
  std::strcpy(props[0].extensionName, XR_MND_HEADLESS_EXTENSION_NAME);
  props[0].extensionVersion = 2;
  return XR_SUCCESS;
}

ENTRY XrResult CreateInstance(const XrInstanceCreateInfo*, XrInstance* instance) {
  std::lock_guard g(Lock());
  if (R().instance) return XR_ERROR_LIMIT_REACHED;
  R().instance = true;
  *instance = reinterpret_cast<XrInstance>(1);
  return XR_SUCCESS;
}

ENTRY XrResult DestroyInstance(XrInstance) {
  std::lock_guard g(Lock());
  auto controls = R().controls;  // the test's settings outlive the game's instance
  auto poses = R().poses;
  auto haptics = R().haptics;
  R() = Runtime{};
  R().controls = controls;
  R().poses = poses;
  R().haptics = haptics;
  return XR_SUCCESS;
}

ENTRY XrResult ResultToString(XrInstance, XrResult value, char buffer[XR_MAX_RESULT_STRING_SIZE]) {
  std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "XR_RESULT_%d", static_cast<int>(value));
  return XR_SUCCESS;
}

ENTRY XrResult StringToPath(XrInstance, const char* text, XrPath* path) {
  std::lock_guard g(Lock());
  *path = PathOf(text);
  return XR_SUCCESS;
}

ENTRY XrResult GetSystem(XrInstance, const XrSystemGetInfo* info, XrSystemId* id) {
  if (info->formFactor != XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY) return XR_ERROR_FORM_FACTOR_UNSUPPORTED;
  *id = 7;
  return XR_SUCCESS;
}

ENTRY XrResult GetSystemProperties(XrInstance, XrSystemId, XrSystemProperties* props) {
  std::strcpy(props->systemName, "Test headset");
  props->systemId = 7;
  return XR_SUCCESS;
}

ENTRY XrResult CreateActionSet(XrInstance, const XrActionSetCreateInfo*, XrActionSet* set) {
  *set = reinterpret_cast<XrActionSet>(3);
  return XR_SUCCESS;
}

ENTRY XrResult CreateAction(XrActionSet, const XrActionCreateInfo* info, XrAction* action) {
  std::lock_guard g(Lock());
  R().actions.push_back({info->actionName, info->actionType});
  *action = reinterpret_cast<XrAction>(R().actions.size() - 1);
  return XR_SUCCESS;
}

ENTRY XrResult SuggestInteractionProfileBindings(XrInstance, const XrInteractionProfileSuggestedBinding* s) {
  std::lock_guard g(Lock());
  const std::string profile = R().paths[s->interactionProfile];
  if (profile != "/interaction_profiles/oculus/touch_controller" && profile != "/interaction_profiles/khr/simple_controller")
    return XR_ERROR_PATH_UNSUPPORTED;
  auto& list = R().bindings[profile];
  for (uint32_t i = 0; i < s->countSuggestedBindings; ++i)
    list.push_back({reinterpret_cast<uint64_t>(s->suggestedBindings[i].action), R().paths[s->suggestedBindings[i].binding]});
  return XR_SUCCESS;
}

ENTRY XrResult CreateSession(XrInstance, const XrSessionCreateInfo*, XrSession* session) {
  std::lock_guard g(Lock());
  R().session = true;
  *session = reinterpret_cast<XrSession>(2);
  PushState(XR_SESSION_STATE_IDLE);
  PushState(XR_SESSION_STATE_READY);
  return XR_SUCCESS;
}

ENTRY XrResult DestroySession(XrSession) {
  std::lock_guard g(Lock());
  R().session = R().running = false;
  return XR_SUCCESS;
}

ENTRY XrResult CreateReferenceSpace(XrSession, const XrReferenceSpaceCreateInfo* info, XrSpace* space) {
  *space = reinterpret_cast<XrSpace>(info->referenceSpaceType == XR_REFERENCE_SPACE_TYPE_VIEW ? 1 : 2);
  return XR_SUCCESS;
}

ENTRY XrResult CreateActionSpace(XrSession, const XrActionSpaceCreateInfo* info, XrSpace* space) {
  std::lock_guard g(Lock());
  R().actionSpaces.push_back({reinterpret_cast<uint64_t>(info->action), info->subactionPath});
  *space = reinterpret_cast<XrSpace>(0x100 + R().actionSpaces.size() - 1);
  return XR_SUCCESS;
}

ENTRY XrResult AttachSessionActionSets(XrSession, const XrSessionActionSetsAttachInfo*) { return XR_SUCCESS; }

ENTRY XrResult PollEvent(XrInstance, XrEventDataBuffer* out) {
  std::lock_guard g(Lock());
  if (R().events.empty()) return XR_EVENT_UNAVAILABLE;
  *out = R().events.front();
  R().events.pop_front();
  return XR_SUCCESS;
}

ENTRY XrResult BeginSession(XrSession, const XrSessionBeginInfo*) {
  std::lock_guard g(Lock());
  R().running = true;
  R().focusedAfterFrame = true;
  return XR_SUCCESS;
}

ENTRY XrResult EndSession(XrSession) {
  std::lock_guard g(Lock());
  R().running = false;
  PushState(XR_SESSION_STATE_IDLE);
  return XR_SUCCESS;
}

ENTRY XrResult WaitFrame(XrSession, const XrFrameWaitInfo*, XrFrameState* state) {
  std::lock_guard g(Lock());
  if (!R().running) return XR_ERROR_SESSION_NOT_RUNNING;
  R().now += 11'111'111;
  state->predictedDisplayTime = R().now;
  state->predictedDisplayPeriod = 11'111'111;
  state->shouldRender = XR_TRUE;
  return XR_SUCCESS;
}

ENTRY XrResult BeginFrame(XrSession, const XrFrameBeginInfo*) { return XR_SUCCESS; }

ENTRY XrResult EndFrame(XrSession, const XrFrameEndInfo*) {
  std::lock_guard g(Lock());
  ++R().frames;
  // The headset shows the application after its first frame.
  if (R().focusedAfterFrame) {
    R().focusedAfterFrame = false;
    PushState(XR_SESSION_STATE_SYNCHRONIZED);
    PushState(XR_SESSION_STATE_VISIBLE);
    PushState(XR_SESSION_STATE_FOCUSED);
  }
  return XR_SUCCESS;
}

ENTRY XrResult SyncActions(XrSession, const XrActionsSyncInfo*) { return XR_SUCCESS; }

ENTRY XrResult GetActionStateFloat(XrSession, const XrActionStateGetInfo* get, XrActionStateFloat* s) {
  std::lock_guard g(Lock());
  s->currentState = ControlValue(get->action, get->subactionPath);
  s->isActive = BindingFor(get->action, get->subactionPath) ? XR_TRUE : XR_FALSE;
  return XR_SUCCESS;
}

ENTRY XrResult GetActionStateBoolean(XrSession, const XrActionStateGetInfo* get, XrActionStateBoolean* s) {
  std::lock_guard g(Lock());
  s->currentState = ControlValue(get->action, get->subactionPath) >= 0.5f ? XR_TRUE : XR_FALSE;
  s->isActive = BindingFor(get->action, get->subactionPath) ? XR_TRUE : XR_FALSE;
  return XR_SUCCESS;
}

ENTRY XrResult GetActionStateVector2f(XrSession, const XrActionStateGetInfo* get, XrActionStateVector2f* s) {
  std::lock_guard g(Lock());
  const std::string* path = BindingFor(get->action, get->subactionPath);
  s->isActive = path ? XR_TRUE : XR_FALSE;
  if (path) {
    s->currentState.x = R().controls[*path + "/x"];
    s->currentState.y = R().controls[*path + "/y"];
  }
  return XR_SUCCESS;
}

ENTRY XrResult LocateSpace(XrSpace space, XrSpace, XrTime, XrSpaceLocation* where) {
  std::lock_guard g(Lock());
  const auto id = reinterpret_cast<uint64_t>(space);
  std::string key;
  if (id == 1) {
    key = "head";
  } else if (id >= 0x100 && id - 0x100 < R().actionSpaces.size()) {
    auto [action, hand] = R().actionSpaces[id - 0x100];
    const std::string* path = BindingFor(reinterpret_cast<XrAction>(action), hand);
    if (path) key = *path;
  }
  auto it = R().poses.find(key);
  where->locationFlags = 0;
  if (it == R().poses.end()) return XR_SUCCESS;
  where->pose = it->second;
  where->locationFlags = XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
                         XR_SPACE_LOCATION_POSITION_TRACKED_BIT | XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT;
  return XR_SUCCESS;
}

ENTRY XrResult ApplyHapticFeedback(XrSession, const XrHapticActionInfo* info, const XrHapticBaseHeader* h) {
  std::lock_guard g(Lock());
  const auto* v = reinterpret_cast<const XrHapticVibration*>(h);
  R().haptics.push_back({R().paths[info->subactionPath], v->amplitude, v->frequency, v->duration, false});
  return XR_SUCCESS;
}

ENTRY XrResult StopHapticFeedback(XrSession, const XrHapticActionInfo* info) {
  std::lock_guard g(Lock());
  R().haptics.push_back({R().paths[info->subactionPath], 0, 0, 0, true});
  return XR_SUCCESS;
}

ENTRY XrResult DestroyAny(uint64_t) { return XR_SUCCESS; }

ENTRY XrResult GetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* function) {
  static const std::map<std::string, PFN_xrVoidFunction> table = {
#define F(api, ours) {#api, reinterpret_cast<PFN_xrVoidFunction>(&ours)}
      F(xrGetInstanceProcAddr, GetInstanceProcAddr),
      F(xrEnumerateInstanceExtensionProperties, EnumerateInstanceExtensionProperties),
      F(xrCreateInstance, CreateInstance),
      F(xrDestroyInstance, DestroyInstance),
      F(xrResultToString, ResultToString),
      F(xrStringToPath, StringToPath),
      F(xrGetSystem, GetSystem),
      F(xrGetSystemProperties, GetSystemProperties),
      F(xrCreateActionSet, CreateActionSet),
      F(xrCreateAction, CreateAction),
      F(xrSuggestInteractionProfileBindings, SuggestInteractionProfileBindings),
      F(xrCreateSession, CreateSession),
      F(xrDestroySession, DestroySession),
      F(xrCreateReferenceSpace, CreateReferenceSpace),
      F(xrCreateActionSpace, CreateActionSpace),
      F(xrAttachSessionActionSets, AttachSessionActionSets),
      F(xrPollEvent, PollEvent),
      F(xrBeginSession, BeginSession),
      F(xrEndSession, EndSession),
      F(xrWaitFrame, WaitFrame),
      F(xrBeginFrame, BeginFrame),
      F(xrEndFrame, EndFrame),
      F(xrSyncActions, SyncActions),
      F(xrGetActionStateFloat, GetActionStateFloat),
      F(xrGetActionStateBoolean, GetActionStateBoolean),
      F(xrGetActionStateVector2f, GetActionStateVector2f),
      F(xrLocateSpace, LocateSpace),
      F(xrApplyHapticFeedback, ApplyHapticFeedback),
      F(xrStopHapticFeedback, StopHapticFeedback),
      F(xrDestroySpace, DestroyAny),
      F(xrDestroyAction, DestroyAny),
      F(xrDestroyActionSet, DestroyAny),
#undef F
  };
  auto it = table.find(name);
  if (it == table.end()) {
    *function = nullptr;
    return XR_ERROR_FUNCTION_UNSUPPORTED;
  }
  *function = it->second;
  return XR_SUCCESS;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) XrResult xrNegotiateLoaderRuntimeInterface(
    const NegotiateLoaderInfo* loader, NegotiateRuntimeRequest* request) {
  if (!loader || loader->structType != kLoaderInfo || !request || request->structType != kRuntimeRequest)
    return XR_ERROR_INITIALIZATION_FAILED;
  request->runtimeInterfaceVersion = 1;
  request->runtimeApiVersion = XR_CURRENT_API_VERSION;
  request->getInstanceProcAddr = reinterpret_cast<PFN_xrGetInstanceProcAddr>(&GetInstanceProcAddr);
  return XR_SUCCESS;
}

// ---- What a test does with the headset ------------------------------------------------------
extern "C" __attribute__((visibility("default"))) void test_xr_set_control(const char* path, float value) {
  std::lock_guard g(Lock());
  R().controls[path] = value;
}

extern "C" __attribute__((visibility("default"))) void test_xr_set_pose(const char* what, const float position[3],
                                                                         const float orientation[4]) {
  std::lock_guard g(Lock());
  XrPosef p{};
  p.position = {position[0], position[1], position[2]};
  p.orientation = {orientation[0], orientation[1], orientation[2], orientation[3]};
  R().poses[what] = p;
}

extern "C" __attribute__((visibility("default"))) void test_xr_push_state(int state) {
  std::lock_guard g(Lock());
  PushState(static_cast<XrSessionState>(state));
}

extern "C" __attribute__((visibility("default"))) void test_xr_push_recentre() {
  std::lock_guard g(Lock());
  auto b = XrStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
  auto& e = reinterpret_cast<XrEventDataReferenceSpaceChangePending&>(b);
  e.type = XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING;
  e.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_LOCAL;
  R().events.push_back(b);
}

// The vibration requests so far: how many, and the n-th one's hand path, amplitude,
// frequency, duration and whether it was a stop.
extern "C" __attribute__((visibility("default"))) int test_xr_haptic_count() {
  std::lock_guard g(Lock());
  return static_cast<int>(R().haptics.size());
}

extern "C" __attribute__((visibility("default"))) void test_xr_haptic(int n, char* path, int pathSize, float* amplitude,
                                                                       float* frequency, long long* duration,
                                                                       int* stopped) {
  std::lock_guard g(Lock());
  const Haptic& h = R().haptics.at(static_cast<size_t>(n));
  std::snprintf(path, static_cast<size_t>(pathSize), "%s", h.path.c_str());
  *amplitude = h.amplitude;
  *frequency = h.frequency;
  *duration = h.duration;
  *stopped = h.stopped ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) void test_xr_reset() {
  std::lock_guard g(Lock());
  R() = Runtime{};
}
