#include "race/rings/LeyRingManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/status/FlightStatusManager.h"
#include "race/course/PassPoint.h"
#include "race/courseout/CourseOutManager.h"
#include "race/courseout/CourseOutUIManager.h"
#include "race/rings/LeyRingUnitStatus.h"

ENGINE_REGISTER_COMPONENT(LeyRingManager)

using namespace engine;

void LeyRingManager::Fields(Archive& ar) {
  ar("DISPLAY_RING_COUNT", DISPLAY_RING_COUNT);
  ar("leyRingEffectTemplate", leyRingEffectTemplate);
  ar("player", player);
  ar("magicBroomMove", magicBroomMove);
  ar("courseOutManager", courseOutManager);
  ar("courseOutUIManager", courseOutUIManager);
  ar("flightStatusManager", flightStatusManager);
}

void LeyRingManager::Init() {}
void LeyRingManager::RaceSceneUpdate() {}
void LeyRingManager::ChangeUnitByOther(PassPoint* passPoint, bool isWarp) {}
int LeyRingManager::GetRingsPassedNum() const { return 0; }
int LeyRingManager::GetRingPassedRate(int numForAdjustTotalNumOfRings) const { return 0; }
void LeyRingManager::FinishRace() { isFinishRace = true; }
bool LeyRingManager::DisplayUnitLeyRing(int unitIndex, int count) { return true; }
void LeyRingManager::DisplayNextUnit() {}
void LeyRingManager::RotateLeyRing(GameObject* ring) {}
void LeyRingManager::SwitchLeyRing(int unitIndex, int ringIndex, bool useEffect, bool hideDim) {}
void LeyRingManager::OnlyHideLeyRing(bool hideDim) {}
void LeyRingManager::ReachLeyRing() {}
