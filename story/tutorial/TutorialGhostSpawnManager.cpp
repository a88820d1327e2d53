#include "story/tutorial/TutorialGhostSpawnManager.h"

#include "engine/Registry.h"

// Registers the component with the engine; no other code runs here.
ENGINE_REGISTER_COMPONENT(TutorialGhostSpawnManager)
