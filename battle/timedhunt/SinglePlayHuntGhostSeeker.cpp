/*
 * Spins and drifts one seeker per job index, using only its record and transform. The random turn
 * and drift are drawn once in the constructor; from then on FOLLOW applies them, WAIT parks the
 * ghost and DEAD counts down to WAIT.
 */
#include "battle/timedhunt/SinglePlayHuntGhostSeeker.h"

#include "engine/Random.h"
#include "engine/Registry.h"

SinglePlayHuntGhostSeeker::GhostSeekerStruct::GhostSeekerStruct(engine::Vector3 target)
    : targetPlayerPosition(target) {
  rotationYSpeed = engine::Random::Range(1.0f, 20.0f);
  const float x = engine::Random::Range(-0.1f, 0.1f);
  const float y = engine::Random::Range(-0.1f, 0.1f);
  const float z = engine::Random::Range(-0.1f, 0.1f);
  moveVector = {x, y, z};
}

void SinglePlayHuntGhostSeeker::Step(GhostSeekerStruct& g, engine::TransformAccess& t, float dt) {
  using S = GhostSeekerState;
  switch (g.currentState) {
    case S::WAIT:
      t.SetPosition(g.standbyPosition);
      break;
    case S::FOLLOW: {
      // The turn and the drift are per frame; only the drift's growth follows the clock.
      const float yaw = t.rotation().eulerAngles().y;
      // Built from yaw alone, so pitch and roll are set to zero. A speed of 10 gives a full turn
      // in 36 frames.
      t.SetRotation(engine::Quaternion::Euler({0, yaw + g.rotationYSpeed, 0}));
      // Scaling the whole vector keeps its direction: at dt 0.02 the factor is 1.002, so a drift
      // of 0.1 becomes 0.1002.
      g.moveVector += g.moveVector * kDriftGrowth * dt;
      t.SetPosition(t.position() + g.moveVector);
      break;
    }
    case S::DEAD:
      if (g.elapsedTimeSinceDead >= kDeadSeconds) g.currentState = S::WAIT;
      g.elapsedTimeSinceDead += dt;
      break;
    case S::STAND:
      break;
  }
  g.currentPosition = t.position();
}

void SinglePlayHuntGhostSeeker::GhostSeekerTransformUpdate::Execute(int index, engine::TransformAccess& t) const {
  // Each index is one ghost's own record: stepped where it lies.
  Step(accessorArray[index], t, deltaTime);
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntGhostSeeker)
