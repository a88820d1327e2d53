#include "race/boards/SinglePlayFinishUI.h"

#include "race/scene/SingleRaceSceneManager.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SinglePlayFinishUI)

void SinglePlayFinishUI::Fields(engine::Archive& ar) {
  ar("finishAnimationObject", finishAnimationObject);
}

void SinglePlayFinishUI::Init(SingleRaceSceneManager*, bool) {}
void SinglePlayFinishUI::Show() {}
void SinglePlayFinishUI::Hide() {}
