/*
 * Registers TutorialFocus with the engine; its behaviour is inline in the header.
 */
#include "core/ui/TutorialFocus.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TutorialFocus)
