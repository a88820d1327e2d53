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
