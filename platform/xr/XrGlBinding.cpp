/*
 * Captures the GL context current on the calling thread as the structure OpenXR wants when a
 * session is created. ForCurrentContext asks EGL first and GLX second, looks up the context's
 * framebuffer config by its ID, and fills the matching member of Storage. kind_ records which one
 * that was, and binding() returns a pointer into it, so this object must outlive the use of that
 * pointer.
 */
#include "platform/xr/XrGlBinding.h"

#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/glx.h>

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_XLIB
#define XR_USE_PLATFORM_EGL
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

namespace platform {

struct XrGlBinding::Storage {
  XrGraphicsBindingOpenGLXlibKHR xlib{};
  XrGraphicsBindingEGLMNDX egl{};
};

namespace {

// Each query asks libepoxy, which loads the GLX or EGL library only when it is called; a
// process drawing through the other one gets no current context back.
bool GlxCurrent() { return glXGetCurrentContext() != nullptr; }

bool EglCurrent() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

}  // namespace

std::unique_ptr<XrGlBinding> XrGlBinding::ForCurrentContext() {
  std::unique_ptr<XrGlBinding> b(new XrGlBinding());
  b->storage_ = std::make_unique<Storage>();
  if (EglCurrent()) {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    EGLint id = 0;
    eglQueryContext(display, context, EGL_CONFIG_ID, &id);
    // The context reports only its config's ID, while the binding needs the handle. EGL ignores
    // other attributes when EGL_CONFIG_ID is given, so this list can match just that one config.
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1) config = nullptr;
    auto& e = b->storage_->egl;
    e.type = XR_TYPE_GRAPHICS_BINDING_EGL_MNDX;
    e.getProcAddress = eglGetProcAddress;
    e.display = display;
    e.config = config;
    e.context = context;
    b->kind_ = Kind::Egl;
    return b;
  }
  if (GlxCurrent()) {
    Display* display = glXGetCurrentDisplay();
    GLXContext context = glXGetCurrentContext();
    int id = 0;
    glXQueryContext(display, context, GLX_FBCONFIG_ID, &id);
    const int wanted[] = {GLX_FBCONFIG_ID, id, 0};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    if (!configs || count < 1) return nullptr;
    int visual = 0;
    glXGetFBConfigAttrib(display, configs[0], GLX_VISUAL_ID, &visual);
    auto& x = b->storage_->xlib;
    x.type = XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR;
    x.xDisplay = display;
    x.visualid = static_cast<uint32_t>(visual);
    // The config handle is copied out before XFree below releases the array; only the array goes,
    // the handle stays usable.
    x.glxFBConfig = configs[0];
    x.glxDrawable = glXGetCurrentDrawable();
    x.glxContext = context;
    // libX11 is in the process with the display (SDL loaded it); the game does not link it.
    if (auto* xfree = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "XFree"))) xfree(configs);
    b->kind_ = Kind::Xlib;
    return b;
  }
  return nullptr;
}

// Defined here because unique_ptr can destroy Storage only where it is a complete type.
XrGlBinding::~XrGlBinding() = default;

const void* XrGlBinding::binding() const {
  return kind_ == Kind::Xlib ? static_cast<const void*>(&storage_->xlib) : static_cast<const void*>(&storage_->egl);
}

}  // namespace platform
