/*
 * Maps the three figures' names to body ids and passes a pick on to the phase manager. A pick
 * stores the id, opens Next and moves the select circle; it can be repeated, and the last one
 * counts when Next is pressed.
 */
#include "room/avatar/AvatarBodySelectPhase.h"

#include "engine/Registry.h"
#include "room/avatar/AvatarSelectPhaseManager.h"

ENGINE_REGISTER_COMPONENT(AvatarBodySelectPhase)

void AvatarBodySelectPhase::PhaseInit() {
  if (!isRegisterRayEvent) {
    dicAction[Gretholde] = [this] { SelectGretholde(); };
    dicAction[Pelva] = [this] { SelectPelva(); };
    dicAction[Tamarika] = [this] { SelectTamarika(); };
    ActivateUIRayCaster(false);
  }
  if (AvatarSelectPhaseManager* m = phaseManager()) m->SetButtonLanguage(StringID::AVATAR_UI_NEXT);
  BaseAvatarSelectPhaseManager::PhaseInit();
}

void AvatarBodySelectPhase::SelectBody(int id) {
  AvatarSelectPhaseManager* m = phaseManager();
  if (!m) return;
  m->isNowPhaseSelected = true;
  m->ChangeButtonState(true);
  m->bodyID = id;
  // Without a figure for this id the pick still counts; only the circle stays put.
  if (id < static_cast<int>(blackBosyObjectArray.size()))
    m->SetSelectCircleToPosition(blackBosyObjectArray[static_cast<size_t>(id)].get());
}

void AvatarBodySelectPhase::Fields(engine::Archive& ar) {
  BaseAvatarSelectPhaseManager::Fields(ar);
  ar("blackBosyObjectArray", blackBosyObjectArray);
}
