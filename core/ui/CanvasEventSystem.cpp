/*
 * Destroys its own game object on Start if the search finds a BaseInGameDebugManager, and
 * otherwise leaves it in place.
 */
#include "core/ui/CanvasEventSystem.h"

#include "core/sceneflow/BaseInGameDebugManager.h"
#include "engine/Find.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(CanvasEventSystem)

void CanvasEventSystem::Start() {
  if (engine::FindObjectOfType<BaseInGameDebugManager>()) engine::Object::Destroy(gameObject());
}
