#include "core/localize/LocalizeManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(LocalizeManager)
