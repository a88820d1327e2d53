/*
 * Turns a trigger press on the private-room cube into a scene load, and moves the player to the
 * lobby's start point. Start subscribes to one hand's raycaster, which then calls OnTriggerPressed
 * with the pressed object.
 */
#include "core/sceneflow/LobbySceneManager.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Registry.h"

void LobbySceneManager::Start() {
  // A raycaster set on the component wins over the dominant hand's one. The choice is made once,
  // here; with neither present, no press is heard.
  UIRaycaster* pointer = handUIRaycaster.get();
  if (!pointer && GameInstance::UIRaycastManager()) pointer = GameInstance::UIRaycastManager()->DominantHandRaycaster.get();
  if (!pointer) return;
  pointer->AddOnTriggerDownEvent([this](engine::GameObject* pressed) { OnTriggerPressed(pressed); }, this);
}

void LobbySceneManager::OnTriggerPressed(engine::GameObject* pressed) {
  if (!pressed) return;
  if (pressed->name() == "GoMyRoomCube") {
    if (GameManager* gm = GameInstance::GameManager()) gm->MyRoomSceneLoad(true);
  }
  // "GoMultiplayerCube" is recognised but has no action yet.
}

engine::Task<> LobbySceneManager::SceneInit() {
  GameManager* gm = GameInstance::GameManager();
  // Without a player or a start point, the player stays in place.
  if (gm && gm->PlayerObject && playerStartPosition)
    gm->PlayerObject->transform()->SetPositionAndRotation(playerStartPosition->position(), playerStartPosition->rotation());
  co_return;
}

void LobbySceneManager::Fields(engine::Archive& ar) {
  BaseMasterSceneManager::Fields(ar);
  ar("playerStartPosition", playerStartPosition);
  ar("handUIRaycaster", handUIRaycaster);
}

ENGINE_REGISTER_COMPONENT(LobbySceneManager)
