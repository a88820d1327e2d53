/*
 * Loads the outputs module from beside the running program and returns its entry function. Each
 * failing step fills `error` and returns null.
 */
#include "app/OutputsModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace app {

platform::StartOutputsFunction LoadOutputsModule(std::string& error) {
  // Only the executable's own folder: never a search path the environment could point elsewhere.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "the program's own folder is unknown (" + ec.message() + ")";
    return nullptr;
  }
  const std::filesystem::path module = self.parent_path() / BROOM_OUTPUTS_MODULE;
  // RTLD_NOW resolves the module's functions here, so a missing one fails this call and not a
  // later one.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    error = why ? why : "cannot load " + module.string();
    return nullptr;
  }
  void* entry = ::dlsym(handle, platform::kStartOutputsSymbol);
  if (!entry) {
    error = module.string() + " has no " + platform::kStartOutputsSymbol;
    ::dlclose(handle);
    return nullptr;
  }
  // The handle stays open, since closing it could unmap the returned function.
  return reinterpret_cast<platform::StartOutputsFunction>(entry);
}

}  // namespace app
