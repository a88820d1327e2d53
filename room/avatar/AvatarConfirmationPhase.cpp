/*
 * Labels the Next button with the Yes text, then runs the shared phase setup of the base class.
 */
#include "room/avatar/AvatarConfirmationPhase.h"

#include "engine/Registry.h"
#include "room/avatar/AvatarSelectPhaseManager.h"

ENGINE_REGISTER_COMPONENT(AvatarConfirmationPhase)

void AvatarConfirmationPhase::PhaseInit() {
  if (AvatarSelectPhaseManager* m = phaseManager()) m->SetButtonLanguage(StringID::MENU_LABEL_YES);
  BaseAvatarSelectPhaseManager::PhaseInit();
}
