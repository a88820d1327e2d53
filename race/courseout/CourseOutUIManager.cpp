#include "race/courseout/CourseOutUIManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "race/courseout/CourseOutManager.h"

ENGINE_REGISTER_COMPONENT(CourseOutUIManager)

using namespace engine;

void CourseOutUIManager::Fields(Archive& ar) {
  ar("uiMode", uiMode);
  ar("courseOutUI_2D", courseOutUI_2D);
  ar("courseOutUI_3D", courseOutUI_3D);
  ar("UI_localPosition", UI_localPosition);
  ar("courseOutUIPosition", courseOutUIPosition);
}

void CourseOutUIManager::Init() {}
void CourseOutUIManager::RaceSceneUpdate() {}
void CourseOutUIManager::FinishRace() { isRaceFinish = true; }
void CourseOutUIManager::SetNextTarget(GameObject* target) { targetObject = target; }
float CourseOutUIManager::ScreenAngle(Vector3 localDirection) { return 0.0f; }
void CourseOutUIManager::OnDestroy() {}
void CourseOutUIManager::TurnFlatArrow() {}
void CourseOutUIManager::TurnArrowOnBroom() {}
