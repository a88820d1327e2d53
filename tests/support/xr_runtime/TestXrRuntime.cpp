// A small OpenXR runtime for the tests: the loader loads it through a manifest
// (XR_RUNTIME_JSON), and a test plays the headset through the functions at the end of this
// file (controls by binding path, poses, session states, reference-space changes, which
// extensions it offers) and reads back what the game sent: vibration, whether its instance
// and session are up, and the eye images it submitted (read back from the swapchain images,
// which are GL textures made in the game's context). One instance and one session at a time;
// everything runs on the caller's thread. Only what the game's OpenXR runtime calls is here.
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_XLIB
#define XR_USE_PLATFORM_EGL
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include <array>
#include <cmath>

#include <cstdio>
#include <cstdlib>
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

// Which extensions the runtime offers (test_xr_offer).
enum Offer { kHeadless = 1, kOpenGl = 2, kEgl = 4 };

struct Swapchain {
  int width = 0, height = 0;
  int64_t format = 0;
  std::array<GLuint, 3> images{};
  uint32_t next = 0;
  int released = -1;  // the image last handed back, which a frame shows
};

// One eye of the last frame that carried a projection layer.
struct SubmittedView {
  XrPosef pose{};
  XrFovf fov{};
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // bottom row first, as GL reads it
};

// What outlives the game's instance: the test's settings and what it reads back.
struct Kept {
  int offered = kHeadless | kOpenGl | kEgl;
  std::map<std::string, float> controls;  // binding path -> value
  std::map<std::string, XrPosef> poses;   // "head" or a pose path
  std::vector<Haptic> haptics;
  int sessionsMade = 0;
  std::string binding;  // of the last session: "headless", "xlib" or "egl"
  int framesWithImages = 0;
  std::array<SubmittedView, 2> submitted{};
  // Taught by test_xr_end_session and test_xr_set_available: whether the headset and the
  // runtime answer, which a lost session or instance takes away until a test brings them back.
  bool systemAvailable = true, runtimeAvailable = true;
  // Sessions and swapchains still up when their instance was destroyed.
  int leftBehind = 0;
};

struct Runtime {
  std::vector<std::string> paths{""};  // XrPath n is paths[n]
  std::vector<Action> actions{{}};     // XrAction n is actions[n]
  std::map<std::string, std::vector<std::pair<uint64_t, std::string>>> bindings;  // profile -> (action, path)
  std::vector<std::pair<uint64_t, uint64_t>> actionSpaces{{0, 0}};                // (action, hand) by space - 0x100
  std::deque<XrEventDataBuffer> events;
  bool instance = false, session = false, running = false, focusedAfterFrame = false, exitRequested = false;
  bool gl = false, egl = false, headless = false, requirementsAsked = false;
  bool sessionLost = false, instanceLost = false;
  std::vector<Swapchain> swapchains{{}};  // XrSwapchain n is swapchains[n]
  XrTime now = 1'000'000;
  int frames = 0;
};

Runtime& R() {
  static Runtime r;
  return r;
}
Kept& K() {
  static Kept k;
  return k;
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
  auto it = K().controls.find(*path);
  return it == K().controls.end() ? 0.0f : it->second;
}

#define ENTRY extern "C"

std::vector<const char*> Offered() {
  std::vector<const char*> list;
  if (K().offered & kHeadless) list.push_back(XR_MND_HEADLESS_EXTENSION_NAME);
  if (K().offered & kOpenGl) list.push_back(XR_KHR_OPENGL_ENABLE_EXTENSION_NAME);
  if (K().offered & kEgl) list.push_back(XR_MNDX_EGL_ENABLE_EXTENSION_NAME);
  return list;
}

ENTRY XrResult EnumerateInstanceExtensionProperties(const char*, uint32_t capacity, uint32_t* count,
                                                    XrExtensionProperties* props) {
  std::lock_guard g(Lock());
  const auto list = Offered();
  *count = static_cast<uint32_t>(list.size());
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < list.size()) return XR_ERROR_SIZE_INSUFFICIENT;
  for (size_t i = 0; i < list.size(); ++i) {
    std::strcpy(props[i].extensionName, list[i]);
    props[i].extensionVersion = 1;
  }
  return XR_SUCCESS;
}

ENTRY XrResult CreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance) {
  std::lock_guard g(Lock());
  if (R().instance) return XR_ERROR_LIMIT_REACHED;
  if (!K().runtimeAvailable) return XR_ERROR_RUNTIME_UNAVAILABLE;
  const auto offered = Offered();
  for (uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
    const std::string name = info->enabledExtensionNames[i];
    bool known = false;
    for (const char* o : offered) known = known || name == o;
    if (!known) return XR_ERROR_EXTENSION_NOT_PRESENT;
    R().headless = R().headless || name == XR_MND_HEADLESS_EXTENSION_NAME;
    R().gl = R().gl || name == XR_KHR_OPENGL_ENABLE_EXTENSION_NAME;
    R().egl = R().egl || name == XR_MNDX_EGL_ENABLE_EXTENSION_NAME;
  }
  R().instance = true;
  *instance = reinterpret_cast<XrInstance>(1);
  return XR_SUCCESS;
}

// A game run in its own process tells its test what the headset got through a report file
// (BROOM_TEST_XR_REPORT), written as its instance ends.
void WriteReport() {
  const char* path = std::getenv("BROOM_TEST_XR_REPORT");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "w")) {
    std::fprintf(f, "binding %s\nsessions %d\nframes-with-images %d\neye %dx%d\n", K().binding.c_str(),
                 K().sessionsMade, K().framesWithImages, K().submitted[0].width, K().submitted[0].height);
    std::fclose(f);
  }
}

ENTRY XrResult DestroyInstance(XrInstance) {
  std::lock_guard g(Lock());
  WriteReport();
  K().leftBehind += R().session ? 1 : 0;
  for (auto& chain : R().swapchains)
    if (chain.images[0]) {
      ++K().leftBehind;
      glDeleteTextures(3, chain.images.data());
    }
  R() = Runtime{};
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
  std::lock_guard g(Lock());
  if (R().instanceLost) return XR_ERROR_INSTANCE_LOST;
  if (info->formFactor != XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY) return XR_ERROR_FORM_FACTOR_UNSUPPORTED;
  if (!K().systemAvailable) return XR_ERROR_FORM_FACTOR_UNAVAILABLE;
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

ENTRY XrResult GetOpenGLGraphicsRequirements(XrInstance, XrSystemId, XrGraphicsRequirementsOpenGLKHR* needs) {
  std::lock_guard g(Lock());
  if (!R().gl) return XR_ERROR_FUNCTION_UNSUPPORTED;
  R().requirementsAsked = true;
  needs->minApiVersionSupported = XR_MAKE_VERSION(3, 3, 0);
  needs->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
  return XR_SUCCESS;
}

ENTRY XrResult CreateSession(XrInstance, const XrSessionCreateInfo* info, XrSession* session) {
  std::lock_guard g(Lock());
  if (R().session) return XR_ERROR_LIMIT_REACHED;
  if (R().instanceLost) return XR_ERROR_INSTANCE_LOST;
  std::string binding;
  for (auto* next = static_cast<const XrBaseInStructure*>(info->next); next; next = next->next) {
    if (next->type == XR_TYPE_GRAPHICS_BINDING_EGL_MNDX) {
      const auto* e = reinterpret_cast<const XrGraphicsBindingEGLMNDX*>(next);
      if (!R().egl) return XR_ERROR_VALIDATION_FAILURE;
      // The binding must be the context the game draws with: the images are made in it.
      if (!e->getProcAddress || e->context != eglGetCurrentContext() || e->display != eglGetCurrentDisplay() ||
          !e->config)
        return XR_ERROR_GRAPHICS_DEVICE_INVALID;
      binding = "egl";
    } else if (next->type == XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR) {
      const auto* x = reinterpret_cast<const XrGraphicsBindingOpenGLXlibKHR*>(next);
      if (!R().gl) return XR_ERROR_VALIDATION_FAILURE;
      if (x->glxContext != glXGetCurrentContext() || x->xDisplay != glXGetCurrentDisplay() || !x->glxFBConfig)
        return XR_ERROR_GRAPHICS_DEVICE_INVALID;
      binding = "xlib";
    }
  }
  if (binding.empty()) {
    if (!R().headless) return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    binding = "headless";
  } else if (!R().requirementsAsked) {
    return XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING;
  }
  R().session = true;
  R().exitRequested = false;
  K().binding = binding;
  ++K().sessionsMade;
  *session = reinterpret_cast<XrSession>(2);
  PushState(XR_SESSION_STATE_IDLE);
  PushState(XR_SESSION_STATE_READY);
  return XR_SUCCESS;
}

ENTRY XrResult DestroySession(XrSession) {
  std::lock_guard g(Lock());
  R().session = R().running = R().sessionLost = false;
  R().events.clear();
  return XR_SUCCESS;
}

ENTRY XrResult RequestExitSession(XrSession) {
  std::lock_guard g(Lock());
  if (!R().running) return XR_ERROR_SESSION_NOT_RUNNING;
  R().exitRequested = true;
  PushState(XR_SESSION_STATE_STOPPING);
  return XR_SUCCESS;
}

// ---- The eyes ---------------------------------------------------------------------------
constexpr int kEyeWidth = 160, kEyeHeight = 120;
constexpr float kHalfEyeDistance = 0.032f;
// Each eye sees further to its own side than across the nose, as headset lenses do.
constexpr XrFovf kFov[2] = {{-0.9f, 0.7f, 0.75f, -0.8f}, {-0.7f, 0.9f, 0.75f, -0.8f}};

ENTRY XrResult EnumerateViewConfigurationViews(XrInstance, XrSystemId, XrViewConfigurationType type, uint32_t capacity,
                                               uint32_t* count, XrViewConfigurationView* views) {
  if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO) return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
  *count = 2;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
  for (uint32_t i = 0; i < 2; ++i) {
    views[i].recommendedImageRectWidth = kEyeWidth;
    views[i].recommendedImageRectHeight = kEyeHeight;
    views[i].maxImageRectWidth = kEyeWidth * 4;
    views[i].maxImageRectHeight = kEyeHeight * 4;
    views[i].recommendedSwapchainSampleCount = 1;
    views[i].maxSwapchainSampleCount = 1;
  }
  return XR_SUCCESS;
}

ENTRY XrResult EnumerateSwapchainFormats(XrSession, uint32_t capacity, uint32_t* count, int64_t* formats) {
  // A float format the game does not draw comes first, as some runtimes prefer.
  const int64_t offered[] = {GL_RGBA16F, GL_SRGB8_ALPHA8, GL_RGBA8};
  *count = 3;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 3) return XR_ERROR_SIZE_INSUFFICIENT;
  std::copy(std::begin(offered), std::end(offered), formats);
  return XR_SUCCESS;
}

Swapchain* ChainOf(XrSwapchain handle) {
  const auto id = reinterpret_cast<uint64_t>(handle);
  return id > 0 && id < R().swapchains.size() && R().swapchains[id].images[0] ? &R().swapchains[id] : nullptr;
}

ENTRY XrResult CreateSwapchain(XrSession, const XrSwapchainCreateInfo* info, XrSwapchain* handle) {
  std::lock_guard g(Lock());
  if (K().binding == "headless") return XR_ERROR_GRAPHICS_DEVICE_INVALID;
  if (info->format != GL_SRGB8_ALPHA8 && info->format != GL_RGBA8) return XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED;
  if (info->width == 0 || info->height == 0 || info->width > kEyeWidth * 4u || info->height > kEyeHeight * 4u)
    return XR_ERROR_SIZE_INSUFFICIENT;
  Swapchain chain;
  chain.width = static_cast<int>(info->width);
  chain.height = static_cast<int>(info->height);
  chain.format = info->format;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGenTextures(3, chain.images.data());
  for (GLuint t : chain.images) {
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->format), chain.width, chain.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  R().swapchains.push_back(chain);
  *handle = reinterpret_cast<XrSwapchain>(R().swapchains.size() - 1);
  return XR_SUCCESS;
}

ENTRY XrResult DestroySwapchain(XrSwapchain handle) {
  std::lock_guard g(Lock());
  Swapchain* chain = ChainOf(handle);
  if (!chain) return XR_ERROR_HANDLE_INVALID;
  glDeleteTextures(3, chain->images.data());
  *chain = Swapchain{};
  return XR_SUCCESS;
}

ENTRY XrResult EnumerateSwapchainImages(XrSwapchain handle, uint32_t capacity, uint32_t* count,
                                        XrSwapchainImageBaseHeader* images) {
  std::lock_guard g(Lock());
  Swapchain* chain = ChainOf(handle);
  if (!chain) return XR_ERROR_HANDLE_INVALID;
  *count = 3;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 3) return XR_ERROR_SIZE_INSUFFICIENT;
  auto* gl = reinterpret_cast<XrSwapchainImageOpenGLKHR*>(images);
  for (int i = 0; i < 3; ++i) gl[i].image = chain->images[static_cast<size_t>(i)];
  return XR_SUCCESS;
}

ENTRY XrResult AcquireSwapchainImage(XrSwapchain handle, const XrSwapchainImageAcquireInfo*, uint32_t* index) {
  std::lock_guard g(Lock());
  Swapchain* chain = ChainOf(handle);
  if (!chain) return XR_ERROR_HANDLE_INVALID;
  *index = chain->next;
  chain->next = (chain->next + 1) % 3;
  return XR_SUCCESS;
}

ENTRY XrResult WaitSwapchainImage(XrSwapchain handle, const XrSwapchainImageWaitInfo*) {
  std::lock_guard g(Lock());
  return ChainOf(handle) ? XR_SUCCESS : XR_ERROR_HANDLE_INVALID;
}

ENTRY XrResult ReleaseSwapchainImage(XrSwapchain handle, const XrSwapchainImageReleaseInfo*) {
  std::lock_guard g(Lock());
  Swapchain* chain = ChainOf(handle);
  if (!chain) return XR_ERROR_HANDLE_INVALID;
  chain->released = static_cast<int>((chain->next + 2) % 3);
  return XR_SUCCESS;
}

XrVector3f Rotate(const XrQuaternionf& q, const XrVector3f& v) {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  const XrVector3f u{q.x, q.y, q.z};
  auto cross = [](XrVector3f a, XrVector3f b) {
    return XrVector3f{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  const XrVector3f t = cross(u, v);
  const XrVector3f t2 = cross(u, t);
  return {v.x + 2 * (q.w * t.x + t2.x), v.y + 2 * (q.w * t.y + t2.y), v.z + 2 * (q.w * t.z + t2.z)};
}

ENTRY XrResult LocateViews(XrSession, const XrViewLocateInfo* info, XrViewState* state, uint32_t capacity,
                           uint32_t* count, XrView* views) {
  std::lock_guard g(Lock());
  *count = 2;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
  XrPosef head{};
  head.orientation.w = 1;
  // In the view space the eyes sit on the head; in the room they follow it.
  if (reinterpret_cast<uint64_t>(info->space) != 1) {
    auto it = K().poses.find("head");
    if (it != K().poses.end()) head = it->second;
  }
  for (int e = 0; e < 2; ++e) {
    const XrVector3f side = Rotate(head.orientation, {e == 0 ? -kHalfEyeDistance : kHalfEyeDistance, 0, 0});
    views[e].pose.orientation = head.orientation;
    views[e].pose.position = {head.position.x + side.x, head.position.y + side.y, head.position.z + side.z};
    views[e].fov = kFov[e];
  }
  state->viewStateFlags = XR_VIEW_STATE_ORIENTATION_VALID_BIT | XR_VIEW_STATE_POSITION_VALID_BIT |
                          XR_VIEW_STATE_ORIENTATION_TRACKED_BIT | XR_VIEW_STATE_POSITION_TRACKED_BIT;
  return XR_SUCCESS;
}

// The pixels of what an eye's image shows, read in the game's context (its bindings kept).
std::vector<unsigned char> ReadImage(GLuint texture, int width, int height) {
  GLint read = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  glDeleteFramebuffers(1, &fbo);
  return rgba;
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
  // A lost instance still hands out the events queued before its loss, then says it is lost.
  if (R().events.empty()) return R().instanceLost ? XR_ERROR_INSTANCE_LOST : XR_EVENT_UNAVAILABLE;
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
  if (R().exitRequested) PushState(XR_SESSION_STATE_EXITING);
  return XR_SUCCESS;
}

// What a frame call answers once the runtime has lost the session or the instance.
XrResult Lost() {
  if (R().instanceLost) return XR_ERROR_INSTANCE_LOST;
  if (R().sessionLost) return XR_ERROR_SESSION_LOST;
  return XR_SUCCESS;
}

ENTRY XrResult WaitFrame(XrSession, const XrFrameWaitInfo*, XrFrameState* state) {
  std::lock_guard g(Lock());
  if (Lost() != XR_SUCCESS) return Lost();
  if (!R().running) return XR_ERROR_SESSION_NOT_RUNNING;
  R().now += 11'111'111;
  state->predictedDisplayTime = R().now;
  state->predictedDisplayPeriod = 11'111'111;
  state->shouldRender = XR_TRUE;
  return XR_SUCCESS;
}

ENTRY XrResult BeginFrame(XrSession, const XrFrameBeginInfo*) {
  std::lock_guard g(Lock());
  return Lost();
}

ENTRY XrResult EndFrame(XrSession, const XrFrameEndInfo* info) {
  std::lock_guard g(Lock());
  if (Lost() != XR_SUCCESS) return Lost();
  ++R().frames;
  for (uint32_t l = 0; l < info->layerCount; ++l) {
    if (info->layers[l]->type != XR_TYPE_COMPOSITION_LAYER_PROJECTION) continue;
    const auto* layer = reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[l]);
    if (layer->viewCount != 2) return XR_ERROR_VALIDATION_FAILURE;
    for (int e = 0; e < 2; ++e) {
      const XrCompositionLayerProjectionView& view = layer->views[e];
      Swapchain* chain = ChainOf(view.subImage.swapchain);
      if (!chain || chain->released < 0) return XR_ERROR_LAYER_INVALID;
      SubmittedView& out = K().submitted[static_cast<size_t>(e)];
      out.pose = view.pose;
      out.fov = view.fov;
      out.width = view.subImage.imageRect.extent.width;
      out.height = view.subImage.imageRect.extent.height;
      out.rgba = ReadImage(chain->images[static_cast<size_t>(chain->released)], chain->width, chain->height);
    }
    ++K().framesWithImages;
  }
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
    s->currentState.x = K().controls[*path + "/x"];
    s->currentState.y = K().controls[*path + "/y"];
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
  auto it = K().poses.find(key);
  where->locationFlags = 0;
  if (it == K().poses.end()) return XR_SUCCESS;
  where->pose = it->second;
  where->locationFlags = XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
                         XR_SPACE_LOCATION_POSITION_TRACKED_BIT | XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT;
  return XR_SUCCESS;
}

ENTRY XrResult ApplyHapticFeedback(XrSession, const XrHapticActionInfo* info, const XrHapticBaseHeader* h) {
  std::lock_guard g(Lock());
  const auto* v = reinterpret_cast<const XrHapticVibration*>(h);
  K().haptics.push_back({R().paths[info->subactionPath], v->amplitude, v->frequency, v->duration, false});
  return XR_SUCCESS;
}

ENTRY XrResult StopHapticFeedback(XrSession, const XrHapticActionInfo* info) {
  std::lock_guard g(Lock());
  K().haptics.push_back({R().paths[info->subactionPath], 0, 0, 0, true});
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
      F(xrGetOpenGLGraphicsRequirementsKHR, GetOpenGLGraphicsRequirements),
      F(xrRequestExitSession, RequestExitSession),
      F(xrEnumerateViewConfigurationViews, EnumerateViewConfigurationViews),
      F(xrEnumerateSwapchainFormats, EnumerateSwapchainFormats),
      F(xrCreateSwapchain, CreateSwapchain),
      F(xrDestroySwapchain, DestroySwapchain),
      F(xrEnumerateSwapchainImages, EnumerateSwapchainImages),
      F(xrAcquireSwapchainImage, AcquireSwapchainImage),
      F(xrWaitSwapchainImage, WaitSwapchainImage),
      F(xrReleaseSwapchainImage, ReleaseSwapchainImage),
      F(xrLocateViews, LocateViews),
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
  K().controls[path] = value;
}

extern "C" __attribute__((visibility("default"))) void test_xr_set_pose(const char* what, const float position[3],
                                                                         const float orientation[4]) {
  std::lock_guard g(Lock());
  XrPosef p{};
  p.position = {position[0], position[1], position[2]};
  p.orientation = {orientation[0], orientation[1], orientation[2], orientation[3]};
  K().poses[what] = p;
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
  return static_cast<int>(K().haptics.size());
}

extern "C" __attribute__((visibility("default"))) void test_xr_haptic(int n, char* path, int pathSize, float* amplitude,
                                                                       float* frequency, long long* duration,
                                                                       int* stopped) {
  std::lock_guard g(Lock());
  const Haptic& h = K().haptics.at(static_cast<size_t>(n));
  std::snprintf(path, static_cast<size_t>(pathSize), "%s", h.path.c_str());
  *amplitude = h.amplitude;
  *frequency = h.frequency;
  *duration = h.duration;
  *stopped = h.stopped ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) void test_xr_reset() {
  std::lock_guard g(Lock());
  R() = Runtime{};
  K() = Kept{};
}

// The extensions offered from the next instance on: 1 sessions without graphics, 2 OpenGL,
// 4 EGL (or'ed).
extern "C" __attribute__((visibility("default"))) void test_xr_offer(int offered) {
  std::lock_guard g(Lock());
  K().offered = offered;
}

// Whether the game's instance and session are up, how many sessions it has made, and the
// last one's binding ("headless", "xlib", "egl").
extern "C" __attribute__((visibility("default"))) void test_xr_status(int* instance, int* session, int* sessionsMade,
                                                                       char* binding, int bindingSize) {
  std::lock_guard g(Lock());
  *instance = R().instance ? 1 : 0;
  *session = R().session ? 1 : 0;
  *sessionsMade = K().sessionsMade;
  std::snprintf(binding, static_cast<size_t>(bindingSize), "%s", K().binding.c_str());
}

// The runtime ends the game's session by itself: 1 exits it (the user quit from the runtime's
// menu: STOPPING, then EXITING once the game has ended it), 2 loses it (LOSS_PENDING, and the
// headset unavailable), 3 loses it without a word (the frame calls answer that it is lost), 4
// loses the instance (an instance-loss event, then every call answers that it is lost, and the
// runtime is unavailable).
extern "C" __attribute__((visibility("default"))) void test_xr_end_session(int how) {
  std::lock_guard g(Lock());
  switch (how) {
    case 1:
      R().exitRequested = true;
      PushState(XR_SESSION_STATE_STOPPING);
      break;
    case 2:
      R().sessionLost = true;
      K().systemAvailable = false;
      PushState(XR_SESSION_STATE_LOSS_PENDING);
      break;
    case 3:
      R().sessionLost = true;
      K().systemAvailable = false;
      break;
    case 4: {
      R().instanceLost = true;
      K().runtimeAvailable = K().systemAvailable = false;
      auto b = XrStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
      auto& e = reinterpret_cast<XrEventDataInstanceLossPending&>(b);
      e.type = XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING;
      e.lossTime = R().now;
      R().events.push_back(b);
      break;
    }
    default:
      break;
  }
}

// The headset (and the runtime) answer again, or not.
extern "C" __attribute__((visibility("default"))) void test_xr_set_available(int available) {
  std::lock_guard g(Lock());
  K().systemAvailable = K().runtimeAvailable = available != 0;
}

// The eye images' swapchains the game has made and not destroyed, and the sessions and
// swapchains an instance's end found still up.
extern "C" __attribute__((visibility("default"))) int test_xr_live_swapchains() {
  std::lock_guard g(Lock());
  int n = 0;
  for (const Swapchain& chain : R().swapchains) n += chain.images[0] != 0;
  return n;
}

extern "C" __attribute__((visibility("default"))) int test_xr_left_behind() {
  std::lock_guard g(Lock());
  return K().leftBehind;
}

// How many frames carried the eye images, and the last one's eye (0 left, 1 right): its pose
// and field of view as submitted (x y z, qx qy qz qw; left right up down), its size, and its
// pixels (RGBA, bottom row first) when `rgba` has room for them. 0 when none was submitted.
extern "C" __attribute__((visibility("default"))) int test_xr_frames_with_images() {
  std::lock_guard g(Lock());
  return K().framesWithImages;
}

extern "C" __attribute__((visibility("default"))) int test_xr_submitted(int eye, float pose[7], float fov[4], int* width,
                                                                          int* height, unsigned char* rgba,
                                                                          long capacity) {
  std::lock_guard g(Lock());
  if (eye < 0 || eye > 1 || K().framesWithImages == 0) return 0;
  const SubmittedView& v = K().submitted[static_cast<size_t>(eye)];
  const float p[7] = {v.pose.position.x,    v.pose.position.y,    v.pose.position.z,   v.pose.orientation.x,
                      v.pose.orientation.y, v.pose.orientation.z, v.pose.orientation.w};
  std::copy(std::begin(p), std::end(p), pose);
  const float f[4] = {v.fov.angleLeft, v.fov.angleRight, v.fov.angleUp, v.fov.angleDown};
  std::copy(std::begin(f), std::end(f), fov);
  *width = v.width;
  *height = v.height;
  if (rgba && capacity >= static_cast<long>(v.rgba.size())) std::copy(v.rgba.begin(), v.rgba.end(), rgba);
  return 1;
}
