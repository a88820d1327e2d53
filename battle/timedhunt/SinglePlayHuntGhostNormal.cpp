/*
 * Steps one normal ghost per job index: the state in its record picks parking, hovering, chasing
 * or the pause after death, and the resulting position goes back into the record for readers
 * outside the job.
 */
#include "battle/timedhunt/SinglePlayHuntGhostNormal.h"

#include "battle/core/GhostSteering.h"
#include "engine/Registry.h"

void SinglePlayHuntGhostNormal::Step(GhostNormalStruct& g, engine::TransformAccess& t, float dt) {
  using S = GhostNormalState;
  const engine::Vector3 target = g.targetPlayerPosition;
  switch (g.currentState) {
    case S::WAIT:
      t.SetPosition(g.standbyPosition);
      break;
    case S::STAND:
      if (!GhostSteering::IsNearToPlayer(g, t, target)) g.currentState = S::FOLLOW;
      break;
    case S::FOLLOW:
      GhostSteering::FaceTheDirectionOfTheTargetPosition(g, t, target, dt);
      GhostSteering::Acceleration(g, t, dt);
      GhostSteering::Deceleration(g, dt);
      GhostSteering::Move(g, t, dt);
      if (GhostSteering::IsNearToPlayer(g, t, target)) g.currentState = S::STAND;
      break;
    case S::DEAD:
      // Tested before dt is added: with steps of 0.5 s the fifth one sees 2.0 and sets WAIT, and
      // the sixth moves the ghost to standbyPosition.
      if (g.elapsedTimeSinceDead >= kDeadSeconds) g.currentState = S::WAIT;
      g.elapsedTimeSinceDead += dt;
      break;
  }
  g.currentPosition = t.position();
}

void SinglePlayHuntGhostNormal::GhostNormalTransformUpdate::Execute(int index, engine::TransformAccess& t) const {
  // Each index is one ghost's own record: stepped where it lies.
  Step(accessorArray[index], t, deltaTime);
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntGhostNormal)
