// Mesa's GL driver (and the LLVM it compiles shaders with) keeps allocations for the life of
// the process, and SDL unloads it at exit: the leak checker of the sanitizer builds would then
// report them from modules it can no longer name. The driver's modules stay loaded once a
// context is made, and their lifelong allocations are not ours to report.
#include <dlfcn.h>
#include <link.h>

#include <array>
#include <cstring>

namespace platform {

void KeepDriverModulesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        static constexpr std::array<const char*, 8> kDriver = {"dri", "mesa", "LLVM", "gallium",
                                                               "glapi", "libEGL", "libGLX", "libGL."};
        const char* name = info->dlpi_name;
        if (!name || !*name) return 0;
        for (const char* part : kDriver)
          if (std::strstr(name, part)) {
            dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            break;
          }
        return 0;
      },
      nullptr);
}

}  // namespace platform

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri\nleak:kms_swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
         "leak:libglapi\nleak:libdrm\nleak:libX11\nleak:libxcb\n"
         // The OpenXR loader keeps a little of each instance's bookkeeping after it is destroyed.
         "leak:libopenxr_loader\n"
         // A window on an X display: SDL keeps its session-bus connection (screen saver, input
         // methods) until the process ends.
         "leak:libdbus-1\n";
}
