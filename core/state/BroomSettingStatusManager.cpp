#include "core/state/BroomSettingStatusManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(BroomSettingStatusManager)
