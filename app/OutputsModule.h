#pragma once
// The real outputs (window, screenshots, sound, headset) live in a module beside the executable,
// loaded only when the command line asks for one of them: a headless run, the default, then
// never loads the window, sound, headset and mesh libraries at all.
#include <string>

#include "platform/Outputs.h"

namespace app {

// The module's entry point; null with `error` saying why when the module is not there or cannot
// be loaded (a library it needs is missing). The module stays loaded for the process's life.
platform::StartOutputsFunction LoadOutputsModule(std::string& error);

}  // namespace app
