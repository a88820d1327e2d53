/*
 * Names its dialog "MasterSceneDialog" and, when no tagged object is found, passes CreateDialog a
 * null parent.
 */
#include "core/dialog/MasterSceneDialogManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MasterSceneDialogManager)

void MasterSceneDialogManager::Init() {
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  CreateDialog(player ? player->transform() : nullptr, "MasterSceneDialog");
}
