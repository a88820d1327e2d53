#include "race/racers/EndRaceDirectionManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(EndRaceDirectionManager)

void EndRaceDirectionManager::Init(SingleRaceSceneManager* manager) { singleRaceSM_ = manager; }

void EndRaceDirectionManager::Fields(engine::Archive& ar) { ar("lastRank", lastRank); }
