/*
 * Finds both hand holders by name once, then puts the wand under the dominant one every frame and
 * resets its local pose. Pausing changes only the scale, so it does not interfere with that.
 */
#include "flight/rig/WandHandSelect.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

engine::Quaternion WandHandSelect::RotationOf(const engine::Quaternion& q) {
  if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) return engine::Quaternion::identity();
  return q;
}

void WandHandSelect::Start() {
  inputManager = GameInstance::InputManager();
  rightHand = engine::GameObject::Find("RightHandChildren");
  leftHand = engine::GameObject::Find("LeftHandChildren");
  GameManager* gm = GameInstance::GameManager();
  // In the two tutorial scenes the wand's first child starts hidden.
  if (gm && (gm->currentChildSceneType == SC_SceneType::SC_Tutorial_00_GamePlay ||
             gm->currentChildSceneType == SC_SceneType::SC_Tutorial_00)) {
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
  }
}

void WandHandSelect::Update() {
  // Anything but Right, including None or a missing input manager, selects the left hand.
  const bool right = inputManager && inputManager->dominantHand == InputManager::DominantHand::Right;
  engine::GameObject* holder = right ? rightHand.get() : leftHand.get();
  // Without a holder the wand keeps its present parent.
  if (holder) transform()->SetParent(holder->transform());
  // In the hand's own frame: a world rotation would pin the wand, and every shot, to world +z.
  transform()->SetLocalRotation(RotationOf(quaternionZero));
  transform()->SetLocalPosition({});
}

// Scaling to zero leaves the object active; showing always restores a scale of one.
void WandHandSelect::SetShown(bool shown) {
  transform()->SetLocalScale(shown ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0});
}

ENGINE_REGISTER_COMPONENT(WandHandSelect)
