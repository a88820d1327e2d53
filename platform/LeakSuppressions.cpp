// What the leak checker of the sanitizer builds is not to report: lifelong allocations of the
// platform's libraries. The checker looks for this function in the executable itself, so the
// game links this file directly, beside the outputs module that loads those libraries.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri\nleak:kms_swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
         "leak:libglapi\nleak:libdrm\nleak:libX11\nleak:libxcb\n"
         // The OpenXR loader keeps a little of each instance's bookkeeping after it is destroyed.
         "leak:libopenxr_loader\n"
         // A window on an X display: SDL keeps its session-bus connection (screen saver, input
         // methods) until the process ends.
         "leak:libdbus-1\n";
}
