/*
 * Runs a rare ghost through its life: it appears, flees the player until its lifetime ends, then
 * goes through its end-of-life step and is parked. A killed one waits in DEAD before parking.
 * Execute calls Step on the record that shares the transform's index.
 */
#include "battle/ghosts/SinglePlayBattleGhostTypeEscape.h"

#include "battle/core/GhostSteering.h"
#include "battle/ghosts/GhostLifeSteps.h"
#include "engine/Registry.h"

// FOLLOW and STAND are never entered; a rare ghost only flees.
void SinglePlayBattleGhostTypeEscape::Step(GhostTypeEscapeStruct& g, engine::TransformAccess& t, float dt) {
  using S = GhostTypeEscapeState;
  const engine::Vector3 target = g.targetPlayerPosition;
  switch (g.currentState) {
    case S::INACTIVE:
      t.SetPosition(g.standbyPosition);
      break;
    case S::APPEAR:
    case S::ESCAPE:
      // Fleeing starts while the ghost is still appearing, since both states share the steering
      // below.
      if (g.currentState == S::APPEAR && GhostLifeSteps::Appear(t, dt)) g.currentState = S::ESCAPE;
      GhostSteering::FaceTheOppositeDirectionOfTheTargetPosition(g, t, target, dt);
      GhostSteering::Acceleration(g, t, dt);
      GhostSteering::Deceleration(g, dt);
      GhostSteering::Move(g, t, dt);
      // Checked last, so running out of life overrides a change to ESCAPE made in the same frame.
      if (GhostLifeSteps::LifetimeManage(g, dt)) g.currentState = S::END_OF_LIFE;
      break;
    case S::FOLLOW:
    case S::STAND:
      break;
    case S::DEAD:
      if (g.elapsedTimeSinceDead >= kDeadSeconds) g.currentState = S::INACTIVE;
      g.elapsedTimeSinceDead += dt;
      break;
    case S::END_OF_LIFE:
      // INACTIVE takes effect on the next step, which moves the ghost to its standby position.
      if (GhostLifeSteps::EndOfLife(t, dt)) g.currentState = S::INACTIVE;
      break;
  }
  g.currentPosition = t.position();
}

void SinglePlayBattleGhostTypeEscape::GhostTypeEscapeTransformUpdate::Execute(int index, engine::TransformAccess& t) const {
  // Each index is one ghost's own record: stepped where it lies.
  Step(accessorArray[index], t, deltaTime);
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleGhostTypeEscape)
