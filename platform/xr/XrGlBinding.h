#pragma once
// The OpenXR graphics binding of the GL context current on this thread: the window's GLX
// context on an X display (XR_KHR_opengl_enable's Xlib binding), or an EGL context (SDL's
// offscreen driver; XR_MNDX_egl_enable's binding). Kept apart from the rest of the headset
// code because the X11 headers it needs define names (None, Bool, Status) that clash with
// the game's.
#include <memory>

namespace platform {

class XrGlBinding {
 public:
  enum class Kind { Xlib, Egl };
  // nullptr when no GL context is current.
  static std::unique_ptr<XrGlBinding> ForCurrentContext();
  ~XrGlBinding();

  Kind kind() const { return kind_; }
  // The binding structure, to chain into XrSessionCreateInfo::next.
  const void* binding() const;

 private:
  XrGlBinding() = default;
  struct Storage;
  Kind kind_ = Kind::Egl;
  std::unique_ptr<Storage> storage_;
};

}  // namespace platform
