/*
 * Connects the dominant hand's pointer to the title button. Entering and leaving the button toggle
 * its highlight, and a trigger press on it loads the title scene. Start registers the three
 * handlers once, and each one filters its hits through IsTitleButton.
 */
#include "room/myroom/MyRoomGlobalMenuController.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Registry.h"

void MyRoomGlobalMenuController::Start() {
  BaseGlobalMenuController::Start();
  UIRaycaster* pointer = dominantHandRaycaster.get();
  // Without a pointer there is nothing to subscribe to, so the button stays inert.
  if (!pointer) return;
  pointer->AddOnRaycastEnterEvent(
      [this](engine::GameObject* hit) {
        if (IsTitleButton(hit)) ShowHighlight(true);
      },
      this);
  pointer->AddOnRaycastExitEvent(
      [this](engine::GameObject* hit) {
        if (IsTitleButton(hit)) ShowHighlight(false);
      },
      this);
  pointer->AddOnTriggerDownEvent(
      [this](engine::GameObject* hit) {
        if (!IsTitleButton(hit)) return;
        if (GameManager* gm = GameInstance::GameManager())
          gm->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
      },
      this);
}

bool MyRoomGlobalMenuController::IsTitleButton(engine::GameObject* hit) const {
  MenuButton* button = goTitleMenuButton.get();
  engine::Collider* collider = button ? button->ButtonCollider() : nullptr;
  // The hit must be the very object that carries the button's collider; a null hit or a missing
  // button or collider counts as no match.
  return hit && collider && collider->gameObject() == hit;
}

void MyRoomGlobalMenuController::ShowHighlight(bool show) {
  MenuButton* button = goTitleMenuButton.get();
  if (engine::SpriteRenderer* s = button ? button->OnImageSprite() : nullptr) s->gameObject()->SetActive(show);
}

ENGINE_REGISTER_COMPONENT(MyRoomGlobalMenuController)
