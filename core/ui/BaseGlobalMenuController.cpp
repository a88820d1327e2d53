/*
 * Opens and closes a menu on the menu button. Start decides once, from the child scene current at
 * that moment, whether the menu stays shut; Update then reads the shared InputManager each frame
 * and does nothing if the input or the root is absent.
 */
#include "core/ui/BaseGlobalMenuController.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/render/Camera.h"

void BaseGlobalMenuController::Start() {
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager())
    dominantHandRaycaster = pointers->DominantHandRaycaster;
  if (GameManager* gm = GameInstance::GameManager())
    isTutorial = gm->currentChildSceneType == SC_SceneType::SC_Tutorial_00_GoScene ||
                 gm->currentChildSceneType == SC_SceneType::SC_Tutorial_00_ReturnScene;
}

void BaseGlobalMenuController::Update() {
  if (isTutorial) return;
  InputManager* input = GameInstance::InputManager();
  if (!input || !input->menuButtonDown) return;
  engine::GameObject* root = rootTransform.get();
  if (!root) return;
  if (!root->activeSelf()) {
    if (engine::Camera* camera = engine::Camera::main()) {
      engine::Transform* head = camera->transform();
      engine::Vector3 forward = head->forward();
      // Flattening before normalizing keeps the full distance when the head is tilted: (0, -0.6,
      // 0.8) becomes (0, 0, 1), and the menu sits at head height.
      forward.y = 0;
      transform()->SetPosition(head->position() + forward.normalized() * distanceCameraToUI);
      transform()->LookAt(head->position());
    }
  }
  root->SetActive(!root->activeSelf());
  ShowAllButtons();
}

void BaseGlobalMenuController::Fields(engine::Archive& ar) {
  ar("rootTransform", rootTransform);
  ar("distanceCameraToUI", distanceCameraToUI);
}
