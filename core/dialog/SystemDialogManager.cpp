#include "core/dialog/SystemDialogManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SystemDialogManager)
