/*
 * Registers the flag component that remembers whether a ring was passed.
 */
#include "race/rings/LeyRingStatus.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(LeyRingStatus)
