/*
 * Shows and turns the course-out arrow. Init hangs the canvas on the head camera and the 3D arrow
 * on the dummy broom. After that RaceSceneUpdate reads isCourseOut from the CourseOutManager,
 * turns the arrow chosen by uiMode towards targetObject, and hides both arrows once the player is
 * back. SetNextTarget supplies the target, and FinishRace ends the updates.
 */
#include "race/courseout/CourseOutUIManager.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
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

void CourseOutUIManager::Init() {
  if (GameObject* go = GameObject::Find(CourseOutManager::kObjectName)) courseOutManager = go->GetComponent<CourseOutManager>();
  if (!courseOutManager) Debug::LogWarning("CourseOutUIManager: no CourseOutManager on \"PF_CourseOutManager\"");
  if (Camera* cam = Camera::main()) MainCameraObject = cam->gameObject();
  if (!MainCameraObject) MainCameraObject = GameObject::FindWithTag("MainCamera");
  // Child 0 is read before SetParent moves it away; afterwards the canvas is no longer a child of
  // this transform.
  if (transform()->childCount() > 0) courseOutUI_canvasObject = transform()->GetChild(0)->gameObject();
  if (courseOutUI_canvasObject && MainCameraObject) {
    Transform* canvas = courseOutUI_canvasObject->transform();
    canvas->SetParent(MainCameraObject->transform(), false);
    canvas->SetLocalPosition(courseOutUIPosition);
    canvas->SetLocalRotation(Quaternion::identity());
  }
  if (GameObject* dummy = GameObject::FindWithTag(kDummyBroomTag)) dummyBroomTr = dummy->transform();
  if (courseOutUI_3D && dummyBroomTr) {
    Transform* arrow = courseOutUI_3D->transform();
    arrow->SetParent(dummyBroomTr.get(), false);
    arrow->SetLocalPosition(UI_localPosition);
    arrow->SetLocalRotation(Quaternion::identity());
  }
  isInit = true;
}

void CourseOutUIManager::RaceSceneUpdate() {
  if (!isInit || isRaceFinish) return;
  if (!courseOutUI_2D && !courseOutUI_3D) return;
  const bool off = courseOutManager && courseOutManager->isCourseOut;
  GameObject* arrow = (uiMode == UI_MODE::DIRECTION_2D ? courseOutUI_2D : courseOutUI_3D).get();
  if (off) {
    // Turned before it is switched on, so the arrow does not appear with an old direction.
    if (uiMode == UI_MODE::DIRECTION_2D) TurnFlatArrow();
    else TurnArrowOnBroom();
    if (arrow && !arrow->activeSelf()) arrow->SetActive(true);
  } else {
    if (courseOutUI_2D && courseOutUI_2D->activeSelf()) courseOutUI_2D->SetActive(false);
    if (courseOutUI_3D && courseOutUI_3D->activeSelf()) courseOutUI_3D->SetActive(false);
  }
}

float CourseOutUIManager::ScreenAngle(Vector3 localDirection) {
  // x comes first in atan2, so the angle starts at up instead of right: (0, 1) gives 0, (1, 0)
  // gives 90, and (-1, 0) gives -90, which becomes 270.
  float angle = std::atan2(localDirection.x, localDirection.y) * Mathf::Rad2Deg;
  if (angle < 0.0f) angle += 360.0f;
  return angle;
}

void CourseOutUIManager::TurnFlatArrow() {
  if (!courseOutUI_2D || !targetObject || !MainCameraObject) return;
  Transform* head = MainCameraObject->transform();
  world_player2targetDirection = (targetObject->transform()->position() - head->position()).normalized();
  local_player2targetDirection = head->InverseTransformDirection(world_player2targetDirection);
  local_player2targetDirection_vec2 = {local_player2targetDirection.x, local_player2targetDirection.y};
  toNextLeyRingAngle = ScreenAngle(local_player2targetDirection);
  // Turns the clockwise-from-up angle into a rotation about z: a target to the right (90) gives 0,
  // one straight up (0) gives 90. The picture must therefore point right when unrotated.
  courseOutUI_2D->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f - toNextLeyRingAngle});
}

void CourseOutUIManager::TurnArrowOnBroom() {
  if (!courseOutUI_3D || !targetObject) return;
  Transform* arrow = courseOutUI_3D->transform();
  const Vector3 target = targetObject->transform()->position();
  // LookAt sets the rotation anew, so the spin has to be written into z after it.
  arrow->LookAt(target);
  const Vector3 head = MainCameraObject ? MainCameraObject->transform()->position() : arrow->position();
  // Per frame, and faster the farther the target.
  directionRotateAngle += kSpinPerSqrDistance * (target - head).sqrMagnitude();
  // At 100 m the arrow gains 0.001 x 10000 = 10 degrees a frame. Past 360 the angle restarts at 0
  // and drops the excess.
  if (directionRotateAngle > 360.0f) directionRotateAngle = 0.0f;
  Vector3 euler = arrow->localEulerAngles();
  euler.z = directionRotateAngle;
  arrow->SetLocalEulerAngles(euler);
}

void CourseOutUIManager::FinishRace() {
  // The flag keeps RaceSceneUpdate from showing an arrow again if the player is still off course.
  isRaceFinish = true;
  if (courseOutUI_2D) courseOutUI_2D->SetActive(false);
  if (courseOutUI_3D) courseOutUI_3D->SetActive(false);
}

void CourseOutUIManager::SetNextTarget(GameObject* target) { targetObject = target; }

void CourseOutUIManager::OnDestroy() {
  // The canvas lives under the head camera, which outlasts this scene.
  if (courseOutUI_canvasObject && !courseOutUI_canvasObject->transform()->IsChildOf(transform()))
    Object::Destroy(courseOutUI_canvasObject.get());
}
