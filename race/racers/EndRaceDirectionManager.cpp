/*
 * Keeps the scene manager passed to Init and archives only lastRank, not the phase state or the
 * references.
 */
#include "race/racers/EndRaceDirectionManager.h"

#include "engine/Registry.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(EndRaceDirectionManager)

void EndRaceDirectionManager::Init(SingleRaceSceneManager* manager) { singleRaceSM = manager; }

void EndRaceDirectionManager::Fields(engine::Archive& ar) { ar("lastRank", lastRank); }
