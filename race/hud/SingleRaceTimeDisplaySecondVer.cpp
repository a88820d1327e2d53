#include "race/hud/SingleRaceTimeDisplaySecondVer.h"

#include "race/scene/SingleRaceSceneManager.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceTimeDisplaySecondVer)

void SingleRaceTimeDisplaySecondVer::Fields(engine::Archive& ar) {}

void SingleRaceTimeDisplaySecondVer::Init(SingleRaceSceneManager*) {}
void SingleRaceTimeDisplaySecondVer::UpdateDisplay(const std::vector<float>&) {}
void SingleRaceTimeDisplaySecondVer::ChangeFormToMatchLap(int) {}
