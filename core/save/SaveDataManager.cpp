#include "core/save/SaveDataManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SaveDataManager)
