/*
 * Moves its object upwards at constant speed and calls ScrollEnded at the top. Movement needs both
 * Init, which sets the height and speed, and StartScroll.
 */
#include "story/cinematics/EndingScroll.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Ending {

void EndingScroll::Awake() { gameObject()->SetActive(false); }

void EndingScroll::Init(EndingManager* manager) {
  endingManager = manager;
  isInit = true;
  engine::Vector3 p = transform()->position();
  transform()->SetPosition({p.x, startYPosition, p.z});
  // By default (148.5 + 131.4) / 120, about 2.33 units a second. A zero time gives speed 0 instead
  // of a division by zero.
  scrollSpeed = totalTimeToFinish > 0 ? (endYPosition - startYPosition) / totalTimeToFinish : 0;
}

void EndingScroll::Update() {
  if (!isInit || !isScroll) return;
  engine::Vector3 p = transform()->position();
  p.y += scrollSpeed * engine::Time::deltaTime();
  transform()->SetPosition(p);
  // A zero-length scroll ends at once rather than never.
  if (p.y >= endYPosition || scrollSpeed <= 0) {
    // Stopping first keeps later updates from reporting the end again.
    StopScroll();
    ScrollEnded();
  }
}

void EndingScroll::Fields(engine::Archive& ar) {
  ar("startYPosition", startYPosition);
  ar("endYPosition", endYPosition);
  ar("totalTimeToFinish", totalTimeToFinish);
}

}  // namespace Ending
