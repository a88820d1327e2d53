/*
 * Start resolves the axis name and records the resting position, and Update then adds up game time
 * and places the object from it. Bad settings are logged and leave the object where it stands.
 */
#include "flight/worldfx/LoopMoving.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

using namespace engine;

// For example, 3 seconds with a moveTime of 2 and a range of 4 gives 1.5 legs: leg 1 is odd, so
// the object is on its way back, and half way through it the offset is 2.
float LoopMoving::OffsetAt(float elapsed, float moveTime, float moveRange) {
  const double legs = static_cast<double>(elapsed) / static_cast<double>(moveTime);
  const double leg = std::floor(legs);
  const float t = static_cast<float>(legs - leg);
  const float eased = Evaluate(Ease::InOutSine, t);
  const bool outward = static_cast<long long>(leg) % 2 == 0;
  return moveRange * (outward ? eased : 1.0f - eased);
}

void LoopMoving::Start() {
  if (MoveAxis == "x") axis_ = Vector3::right();
  else if (MoveAxis == "y") axis_ = Vector3::up();
  else if (MoveAxis == "z") axis_ = Vector3::forward();
  else {
    Debug::LogError("LoopMoving: unknown MoveAxis \"" + MoveAxis + "\" on " + name());
    return;
  }
  // Written as a negation so that NaN is refused along with zero and negative times, which
  // OffsetAt could not divide by.
  if (!(MoveTime > 0)) {
    Debug::LogError("LoopMoving: MoveTime must be above 0 on " + name());
    return;
  }
  start_ = transform()->localPosition();
  moving_ = true;
}

void LoopMoving::Update() {
  if (!moving_) return;
  elapsed_ += Time::deltaTime();
  transform()->SetLocalPosition(start_ + axis_ * OffsetAt(elapsed_, MoveTime, MoveRange));
}

void LoopMoving::Fields(Archive& ar) {
  ar("MoveAxis", MoveAxis);
  ar("MoveTime", MoveTime);
  ar("MoveRange", MoveRange);
}

ENGINE_REGISTER_COMPONENT(LoopMoving)
