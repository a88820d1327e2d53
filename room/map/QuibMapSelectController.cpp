#include "room/map/QuibMapSelectController.h"

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/vr/VRRuntime.h"
#include "room/quib/QuibLightController.h"

void QuibMapSelectController::Awake() {
  animation_ = GetComponent<engine::AnimationPlayer>();
  light_ = GetComponent<QuibLightController>();
}

engine::Transform* QuibMapSelectController::Hand() const {
  InputManager* input = GameInstance::InputManager();
  const bool right = !input || input->dominantHand == InputManager::DominantHand::Right;
  // The rig's hands when the designers left them unset.
  engine::Transform* hand = right ? rightHand.get() : leftHand.get();
  if (!hand) hand = right ? engine::VRRuntime::RightHandAnchor() : engine::VRRuntime::LeftHandAnchor();
  return hand;
}

// It rides on the hand without being parented to it: the rig outlives the room, the mascot
// does not.
void QuibMapSelectController::LateUpdate() {
  engine::Transform* hand = Hand();
  if (!hand) return;
  transform()->SetPositionAndRotation(hand->position(), hand->rotation() * engine::Quaternion::Euler(HandTurn));
}

void QuibMapSelectController::ChangeLightMode() {
  if (auto* a = animation_.get()) a->CrossFade("Cursor", CrossFadeSeconds);
}

ENGINE_REGISTER_COMPONENT(QuibMapSelectController)
