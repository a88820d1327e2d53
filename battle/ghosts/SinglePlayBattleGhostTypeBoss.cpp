/*
 * Moves a boss ghost one frame at a time, with its record carrying velocity, state and timer
 * between frames. The job's Execute pairs each transform with the record at the same index and
 * hands both to Step.
 */
#include "battle/ghosts/SinglePlayBattleGhostTypeBoss.h"

#include "engine/Registry.h"

using engine::Vector3;

void SinglePlayBattleGhostTypeBoss::Step(GhostTypeBossStruct& g, engine::TransformAccess& t, float dt) {
  using S = GhostTypeBossState;
  switch (g.currentState) {
    case S::INACTIVE:
      t.SetPosition(g.standbyPosition);
      break;
    case S::FOLLOW_CORE: {
      if (Vector3::Distance(t.position(), g.targetCorePosition) >= kWarpDistance) {
        t.SetPosition(g.targetCorePosition);
        g.moveVector = Vector3{};
      }
      const Vector3 to = g.targetCorePosition - t.position();
      const float d = to.magnitude();
      g.moveVector -= g.moveVector * g.moveSpeedDeceleration * dt;
      // The pull grows with distance: at rest 10 units away with dt 0.02, moveVector gains 10 * 5
      // * 0.02 = 1. The guard prevents a division by zero, as right after the warp snap.
      if (d > 0) g.moveVector += (to / d) * d * kSpring * dt;
      t.SetPosition(t.position() + g.moveVector * dt);
      t.SetRotation(engine::Quaternion::RotateTowards(t.rotation(), g.targetCoreRotation, kTurnDegreesPerSecond * dt));
      break;
    }
    case S::DEAD:
      if (g.elapsedTimeSinceDead >= kDeadSeconds) g.currentState = S::INACTIVE;
      g.elapsedTimeSinceDead += dt;
      break;
  }
  g.currentPosition = t.position();
}

void SinglePlayBattleGhostTypeBoss::GhostBossTransformUpdate::Execute(int index, engine::TransformAccess& t) const {
  // Each index is one ghost's own record: stepped where it lies.
  Step(accessorArray[index], t, deltaTime);
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleGhostTypeBoss)
