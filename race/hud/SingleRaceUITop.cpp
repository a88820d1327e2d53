#include "race/hud/SingleRaceUITop.h"

#include "race/scene/SingleRaceSceneManager.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceUITop)

void SingleRaceUITop::Fields(engine::Archive& ar) {}

void SingleRaceUITop::Init(SingleRaceSceneManager*) {}
void SingleRaceUITop::GameEnd() {}
void SingleRaceUITop::RaceSceneUpdate() {}
