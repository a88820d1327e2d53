/*
 * Registers the SpriteMask component; its field handling is inline in the class.
 */
#include "engine/render/SpriteMask.h"

#include "engine/Registry.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(SpriteMask)
}  // namespace engine
