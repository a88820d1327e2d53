/*
 * Keeps a board one unit ahead of the main camera along the course while it is shown. Show turns
 * it on, LateUpdate adds up frame time and places it each frame, and Hide follows once the total
 * reaches TIME_TO_FINISH. Init must supply the manager first, or the board shows without being
 * moved.
 */
#include "race/boards/SinglePlayFinishUI.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "race/course/PassPoint.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(SinglePlayFinishUI)

void SinglePlayFinishUI::Fields(engine::Archive& ar) {
  ar("finishAnimationObject", finishAnimationObject);
}

void SinglePlayFinishUI::Init(SingleRaceSceneManager* manager, bool hunt) {
  raceSceneManager = manager;
  isHunt = hunt;
}

void SinglePlayFinishUI::Show() {
  if (finishAnimationObject) finishAnimationObject->SetActive(true);
  isShow = true;
}

void SinglePlayFinishUI::Hide() {
  if (finishAnimationObject) finishAnimationObject->SetActive(false);
  isShow = false;
}

void SinglePlayFinishUI::LateUpdate() {
  if (!isShow) return;
  elapsedTimeFromShowed += engine::Time::deltaTime();
  SetPositionAndAngle();
  if (TIME_TO_FINISH <= elapsedTimeFromShowed) Hide();
}

void SinglePlayFinishUI::SetPositionAndAngle() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !raceSceneManager) return;
  const auto& points = raceSceneManager->allPassPointList;
  // Too few pass points for a direction: keep the board where it is.
  if (points.size() < 2) return;
  // With 10 points, a hunt takes 8 to 9, index 5 takes 4 to 5, index 12 is clamped to 8 to 9, and
  // index 0 keeps 0 to 1.
  size_t from = 0, to = 1;
  if (isHunt || raceSceneManager->stageIDNum == kStageUsingLastPassPoints) {
    from = points.size() - 2;
    to = points.size() - 1;
  } else if (raceSceneManager->playerPassPointListCurrentIndex > 0) {
    to = std::min(static_cast<size_t>(raceSceneManager->playerPassPointListCurrentIndex), points.size() - 1);
    from = to - 1;
  }
  if (!points[from] || !points[to]) return;
  const engine::Vector3 n = (points[to]->transform()->position() - points[from]->transform()->position()).normalized();
  const engine::Vector3 head = cam->transform()->position();
  engine::Vector3 p = head + n;
  // The course's slope is dropped from the position but kept in the facing below.
  p.y = head.y;
  transform()->SetPosition(p);
  if (n.magnitude() > 0.5f) transform()->SetForward(n);
}
