/*
 * Switches between two icon objects by asking the GameManager which controller is in use at the
 * time of each call; without a GameManager the hand-controller icon is chosen.
 */
#include "core/ui/KeyIcon.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(KeyIcon)

namespace {
bool UsesGamepad() {
  GameManager* gm = GameInstance::GameManager();
  return gm && gm->IsCurrentControllerIsGamepad();
}
void Show(const engine::Ref<engine::GameObject>& icon, bool shown) {
  if (engine::GameObject* go = icon.get()) go->SetActive(shown);
}
}  // namespace

void KeyIcon::Start() {
  if (UsesGamepad()) Show(keyIconQuest, false);
  else Show(keyIconGamePad, false);
}

void KeyIcon::ShowIcon() { Show(UsesGamepad() ? keyIconGamePad : keyIconQuest, true); }

void KeyIcon::HideIcon() {
  // Both go off whatever the controller is now, since it may have changed after ShowIcon.
  Show(keyIconQuest, false);
  Show(keyIconGamePad, false);
}
