#include "race/opening/SingleRaceStartManager.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceStartManager)

void SingleRaceStartManager::Fields(engine::Archive& ar) {}

void SingleRaceStartManager::Init(engine::GameObject*, bool) {}
void SingleRaceStartManager::Show() {}
void SingleRaceStartManager::RaceSceneUpdate() {}
bool SingleRaceStartManager::StartDashJud() { return false; }
