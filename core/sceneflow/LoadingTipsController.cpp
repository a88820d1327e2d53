#include "core/sceneflow/LoadingTipsController.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(LoadingTipsController)
