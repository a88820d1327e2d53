/*
 * Sets the special avatar's ids and hair colour on the phase manager as soon as the phase opens,
 * so confirming needs no pick from the player.
 */
#include "room/avatar/AvatarOriginalSelectPhase.h"

#include "engine/Registry.h"
#include "room/avatar/AvatarSelectPhaseManager.h"

ENGINE_REGISTER_COMPONENT(AvatarOriginalSelectPhase)

void AvatarOriginalSelectPhase::PhaseInit() {
  if (AvatarSelectPhaseManager* m = phaseManager()) {
    m->SetButtonLanguage(StringID::MENU_LABEL_YES);
    m->bodyID = m->hairID = m->skinColorID = AvatarSelectPhaseManager::OriginalAvatarID;
    m->SetHairColorValue(engine::Color::black());
  }
  BaseAvatarSelectPhaseManager::PhaseInit();
}
