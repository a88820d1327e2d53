/*
 * Scales from the size stored in Awake rather than the current one, so the pulse does not drift.
 */
#include "core/ui/ScaleChanger.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

ENGINE_REGISTER_COMPONENT(ScaleChanger)

void ScaleChanger::Awake() { defaultScale = transform()->localScale(); }

void ScaleChanger::ChangeScale() {
  elapsedTime += engine::Time::deltaTime();
  // At speed 4, after 0.785 s the cosine is -1 and the factor 1 + 0.1 * 2 = 1.2.
  transform()->SetLocalScale(defaultScale * (1.0f + 0.1f * (1.0f - std::cos(elapsedTime * speed))));
}

void ScaleChanger::ResetScale() {
  transform()->SetLocalScale(defaultScale);
  elapsedTime = 0;
}
