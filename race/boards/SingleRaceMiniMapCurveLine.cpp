#include "race/boards/SingleRaceMiniMapCurveLine.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceMiniMapCurveLine)

void SingleRaceMiniMapCurveLine::Fields(engine::Archive& ar) {}

void SingleRaceMiniMapCurveLine::Init() {}
void SingleRaceMiniMapCurveLine::AddIcon(engine::GameObject*, SingleRaceSceneManager::SingleRacePersonKey,
                                         SingleRaceSceneManager::SingleRaceCharacterKey, float) {}
void SingleRaceMiniMapCurveLine::MiniMapCurveLineUpdate() {}
