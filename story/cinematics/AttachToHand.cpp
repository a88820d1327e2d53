/*
 * Start looks up the constraint and the target in the player rig, then turns the offset to suit
 * the saved hand. Attach, called through the event operation below, makes the target the
 * constraint's source. The hand is read only in Start, so a later change of hand does not turn the
 * offset.
 */
#include "story/cinematics/AttachToHand.h"

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/util/SceneObjectExtensions.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/events/EventList.h"
#include "story/cinematics/CharacterAttachment.h"

void AttachToHand::FindTarget() {
  GameManager* gm = GameInstance::GameManager();
  engine::GameObject* rig = gm ? gm->PlayerObject.get() : nullptr;
  target = engine::Ref<engine::GameObject>(SceneObjectExtensions::FindDeep(rig, targetName));
}

void AttachToHand::Start() {
  if (!pConst) pConst = engine::Ref<engine::ParentConstraint>(gameObject()->GetComponent<engine::ParentConstraint>());
  FindTarget();
  SaveDataManager* save = GameInstance::SaveDataManager();
  const bool left = save && save->GetDominantHand() == InputManager::DominantHand::Left;
  // Without save data the hand counts as not left, so the offset gets the half turn about x.
  if (engine::Transform* offset = rotationOffset.get())
    offset->SetLocalRotation(left ? engine::Quaternion::identity() : engine::Quaternion::Euler(180, 0, 0));
}

void AttachToHand::Attach() {
  // Tries again in case the rig had no such object when Start ran.
  if (!target) FindTarget();
  engine::GameObject* hand = target.get();
  if (!hand) {
    engine::Debug::LogError(targetName + "is not exist.");
    return;
  }
  CharacterAttachment::SetFirstSource(pConst.get(), hand->transform());
}

void AttachToHand::Fields(engine::Archive& ar) {
  ar("targetName", targetName);
  ar("pConst", pConst);
  ar("rotationOffset", rotationOffset);
}

namespace {
const auto kAttach =
    engine::EventOperationOf<AttachToHand>("AttachToHand", "Attach", [](AttachToHand& b, const engine::EventArgument&) { b.Attach(); });
}  // namespace

ENGINE_REGISTER_COMPONENT(AttachToHand)
