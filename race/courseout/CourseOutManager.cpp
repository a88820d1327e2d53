#include "race/courseout/CourseOutManager.h"

#include "core/audio/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"
#include "flight/respawn/PlayerStatus.h"
#include "race/course/PassPoint.h"
#include "race/courseout/CourseOutUIManager.h"

ENGINE_REGISTER_COMPONENT(CourseOutManager)

using namespace engine;

void CourseOutManager::Fields(Archive& ar) {
  ar("respawnTime", respawnTime);
  ar("courseOutRange", courseOutRange);
  ar("forcedCourseOutRange", forcedCourseOutRange);
  ar("player", player);
  ar("magicBroomMove", magicBroomMove);
  ar("deceleration", deceleration);
  ar("playerStatus", playerStatus);
  ar("courseOutUIManager", courseOutUIManager);
}

void CourseOutManager::Init() {}
void CourseOutManager::RaceSceneUpdate() {}
void CourseOutManager::UpdatePassPoint(PassPoint* passPoint) {}
void CourseOutManager::EnterNextUnit(PassPoint* passPoint) {}
PassPoint* CourseOutManager::GetTargetPassPoint() const { return targetPassPoint.get(); }
Transform* CourseOutManager::GetPrevPassPointTransform() {
  return prevPassPoint ? prevPassPoint->transform() : nullptr;
}
void CourseOutManager::RaceFinishAction() { isFinishRace = true; }
void CourseOutManager::StopCourseOutAlart() {}
void CourseOutManager::StopAlart() {}
void CourseOutManager::RePlayAlart() {}
void CourseOutManager::CourseOutControl() {}
void CourseOutManager::SetCurrentSectionID() {}
RespawnPassPoint* CourseOutManager::TargetPassPoint() { return targetPassPoint.get(); }
void CourseOutManager::SetNowRespawning(bool respawning) { isNowRespawning = respawning; }
void CourseOutManager::Measure() {}
void CourseOutManager::Judge() {}
void CourseOutManager::TimerStep() {}
void CourseOutManager::AlarmStep() {}
void CourseOutManager::RequestRespawn() {}
bool CourseOutManager::RaceHasStarted() const { return false; }
