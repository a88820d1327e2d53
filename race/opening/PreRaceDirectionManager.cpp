#include "race/opening/PreRaceDirectionManager.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(PreRaceDirectionManager)

void PreRaceDirectionManager::Fields(engine::Archive& ar) {}

void PreRaceDirectionManager::Init(SingleRaceSceneManager*, SingleRaceSceneManager::SingleRaceType, int, bool, bool) {}
void PreRaceDirectionManager::StartDirection() {}
void PreRaceDirectionManager::RaceSceneUpdate() {}
