/*
 * Turns a broom's speed, acceleration or handling value into a number of lit segments by switching
 * the gauge's sprite objects on and off.
 */
#include "room/broomview/BroomStatusView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"

void BroomStatusView::SetParam(int n) {
  n = std::clamp(n, 0, MaxSegments);
  for (size_t i = 0; i < gaugeSprites.size(); ++i)
    if (auto* s = gaugeSprites[i].get()) s->gameObject()->SetActive(n >= static_cast<int>(i) + 1);
}

// The cast drops the fraction before the integer division: 57 gives 37 / 10 = 3 segments, and 20
// to 29 light none.
void BroomStatusView::SetBroomSpeed(float value) { SetParam(static_cast<int>(value - 20.0f) / 10); }
void BroomStatusView::SetBroomAcceleration(float value) { SetParam(static_cast<int>(value)); }
// Scaled before the cast, so 0.45 gives 4 and not 0.
void BroomStatusView::SetBroomHandling(float value) { SetParam(static_cast<int>(value * 10.0f)); }

int BroomStatusView::LitSegments() const {
  int lit = 0;
  for (auto& s : gaugeSprites)
    if (s && s->gameObject()->activeSelf()) ++lit;
  return lit;
}

void BroomStatusView::Fields(engine::Archive& ar) {
  statusName.Fields(ar, "statusName");
  ar("gaugeSprites", gaugeSprites);
}

ENGINE_REGISTER_COMPONENT(BroomStatusView)
