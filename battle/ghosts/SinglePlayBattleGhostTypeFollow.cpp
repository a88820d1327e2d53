#include "battle/ghosts/SinglePlayBattleGhostTypeFollow.h"

#include "battle/core/GhostSteering.h"
#include "battle/ghosts/GhostLifeSteps.h"
#include "engine/Registry.h"

// A state change made by a sub-step counts from the next frame; the later sub-steps of the
// frame still run, so running out of life wins over a change to STAND or FOLLOW.
void SinglePlayBattleGhostTypeFollow::Step(GhostTypeFollowStruct& g, engine::TransformAccess& t, float dt) {
  using S = GhostTypeFollowState;
  const engine::Vector3 target = g.targetPlayerPosition;
  switch (g.currentState) {
    case S::INACTIVE:
      t.SetPosition(g.standbyPosition);
      break;
    case S::APPEAR:
      if (GhostLifeSteps::Appear(t, dt)) g.currentState = S::FOLLOW;
      GhostSteering::FaceTheDirectionOfTheTargetPosition(g, t, target, dt);
      GhostSteering::Acceleration(g, t, dt);
      GhostSteering::Deceleration(g, dt);
      GhostSteering::Move(g, t, dt);
      if (GhostLifeSteps::LifetimeManage(g, dt)) g.currentState = S::END_OF_LIFE;
      break;
    case S::FOLLOW:
      GhostSteering::FaceTheDirectionOfTheTargetPosition(g, t, target, dt);
      GhostSteering::Acceleration(g, t, dt);
      GhostSteering::Deceleration(g, dt);
      GhostSteering::Move(g, t, dt);
      if (GhostSteering::IsNearToPlayer(g, t, target)) g.currentState = S::STAND;
      if (GhostLifeSteps::LifetimeManage(g, dt)) g.currentState = S::END_OF_LIFE;
      break;
    case S::STAND:
      GhostSteering::FaceTheDirectionOfTheTargetPosition(g, t, target, dt);
      GhostSteering::Deceleration(g, dt);
      GhostSteering::Move(g, t, dt);
      if (!GhostSteering::IsNearToPlayer(g, t, target)) g.currentState = S::FOLLOW;
      if (GhostLifeSteps::LifetimeManage(g, dt)) g.currentState = S::END_OF_LIFE;
      break;
    case S::DEAD:
      if (g.elapsedTimeSinceDead >= kDeadSeconds) g.currentState = S::INACTIVE;
      g.elapsedTimeSinceDead += dt;
      break;
    case S::END_OF_LIFE:
      if (GhostLifeSteps::EndOfLife(t, dt)) g.currentState = S::INACTIVE;
      break;
  }
  g.currentPosition = t.position();
}

void SinglePlayBattleGhostTypeFollow::GhostTypeFollowTransformUpdate::Execute(int index, engine::TransformAccess& t) const {
  // Each index is one ghost's own record: stepped where it lies.
  Step(accessorArray[index], t, deltaTime);
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleGhostTypeFollow)
