#include "core/audio/AudioManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(AudioManager)
