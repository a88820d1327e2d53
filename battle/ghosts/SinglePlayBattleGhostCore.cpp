/*
 * Moves the hunt's pacer along the course by a single number, its distance to the goal, which
 * SetPosition turns into a point on the line through the pass points. Init must succeed and
 * GameStart must follow before the update moves anything. A RUN frame first measures the player's
 * own distance to the goal, then sets the speed by the lead and moves. Warps and course-outs
 * switch the state, and a warp also moves the player's target point ahead.
 */
#include "battle/ghosts/SinglePlayBattleGhostCore.h"

#include <algorithm>

#include "core/util/Util.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "race/course/PassPoint.h"
#include "race/scene/SingleRaceSceneManager.h"

using engine::GameObject;
using engine::Vector3;

namespace {
Vector3 PositionOf(const engine::Ref<PassPoint>& p) { return p ? p->transform()->position() : Vector3{}; }
float DistanceOf(const engine::Ref<PassPoint>& p) { return p ? p->passFindingInfoDistanceToGoal : 0.0f; }
}  // namespace

void SinglePlayBattleGhostCore::Init(float speedMax, float keep, float stop) {
  moveSpeedMax = speedMax;
  distanceToKeepingPlayer = keep;
  distanceToPlayerToBeStopped = stop;
  currentState = GhostCoreState::WAIT;
  singleRaceSceneManager = engine::FindObjectOfType<SingleRaceSceneManager>();
  if (singleRaceSceneManager) {
    allPassPointList = singleRaceSceneManager->allPassPointList;
    targetPlayer = singleRaceSceneManager->player;
  } else {
    engine::Debug::LogWarning("SinglePlayBattleGhostCore: no SingleRaceSceneManager; the pacer uses the course it was given");
  }
  if (GameObject* landmark = Util::GetObjectInAllChildren(gameObject(), kLandmarkName)) landmark->SetActive(false);

  if (allPassPointList.empty()) {
    // Without a course the pacer cannot run; it stays where it is and never starts.
    engine::Debug::LogError("SinglePlayBattleGhostCore: the course has no pass points; the pacer stays put");
    return;
  }
  passPointListCurrentIndex = 0;
  playerTargetPassPoint = allPassPointList.front();
  previousPlayerTargetPassPoint.reset();
  const Vector3 player = targetPlayer ? targetPlayer->transform()->position() : Vector3{};
  // No stretch has been entered yet, so progress is the straight line to the first point plus that
  // point's own distance: 40 units short of a point at 900 gives 940.
  playerDistanceToGoal = Vector3::Distance(player, PositionOf(playerTargetPassPoint)) + DistanceOf(playerTargetPassPoint);
  SetDistanceToGoalToMinimumDistanceToPlayer();
  SetPosition();
  isInit = true;
}

bool SinglePlayBattleGhostCore::IsNPCObserveMode() const {
  return singleRaceSceneManager ? singleRaceSceneManager->isNPCObserveMode : npcObserveModeWithoutScene;
}

void SinglePlayBattleGhostCore::GameStart() {
  isGameStart = true;
  currentState = IsNPCObserveMode() ? GhostCoreState::NPC_OBSERVE_MODE : GhostCoreState::RUN;
}

void SinglePlayBattleGhostCore::GameEnd() {
  // This flag, not the state, ends the run: a later warp or course-out end may set RUN again, but
  // the update still returns early.
  isGameEnd = true;
  currentState = GhostCoreState::WAIT;
}

void SinglePlayBattleGhostCore::RaceSceneUpdate() {
  if (!isInit || !isGameStart || isGameEnd) return;
  const float dt = engine::Time::deltaTime();
  switch (currentState) {
    case GhostCoreState::RUN:
      CheckPlayerPosition();
      // Reaching the last point ends the pacer's run in the same frame.
      if (!isGameEnd) Move(dt);
      break;
    case GhostCoreState::NPC_OBSERVE_MODE:
      MoveAtNPCObserveMode(dt);
      break;
    case GhostCoreState::WAIT:
      break;
  }
}

// Projects p onto the endless line through a and b. The foot may lie beyond b, which is how
// CheckPlayerPosition sees that b was passed.
Vector3 SinglePlayBattleGhostCore::PerpendicularFootPoint(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 u = (b - a).normalized();
  return a + u * Vector3::Dot(p - a, u);
}

void SinglePlayBattleGhostCore::CheckPlayerPosition() {
  if (!playerTargetPassPoint) return;
  Vector3 a;
  // The first stretch has no previous point, so it begins at the scene's start object.
  if (previousPlayerTargetPassPoint) {
    a = PositionOf(previousPlayerTargetPassPoint);
  } else if (GameObject* start = GameObject::Find(kStartPositionName)) {
    a = start->transform()->position();
  }
  const Vector3 b = PositionOf(playerTargetPassPoint);
  const Vector3 p = targetPlayer ? targetPlayer->transform()->position() : Vector3{};
  const Vector3 f = PerpendicularFootPoint(a, b, p);
  // Measuring from the foot leaves out sideways drift: with the foot 30 before a point that is 200
  // from the goal, the player is at 230.
  playerDistanceToGoal = Vector3::Distance(f, b) + DistanceOf(playerTargetPassPoint);
  if (Vector3::Distance(f, a) >= Vector3::Distance(b, a)) {
    PlayerArriveTargetPoint();
    if (isGameEnd) return;
  }
  // The lead is positive while the pacer is ahead: player at 500 and pacer at 380 give 120.
  distanceToPlayer = playerDistanceToGoal - distanceToGoal;
}

void SinglePlayBattleGhostCore::PlayerArriveTargetPoint() {
  previousPlayerTargetPassPoint = playerTargetPassPoint;
  ++passPointListCurrentIndex;
  if (passPointListCurrentIndex >= static_cast<int>(allPassPointList.size())) {
    isGameEnd = true;
    currentState = GhostCoreState::WAIT;
    return;
  }
  playerTargetPassPoint = allPassPointList[static_cast<size_t>(passPointListCurrentIndex)];
  // Counts the player as standing exactly on the point just passed; the next frame measures along
  // the new stretch.
  playerDistanceToGoal = DistanceOf(previousPlayerTargetPassPoint);
}

void SinglePlayBattleGhostCore::Acceleration(float dt) { moveSpeed = std::min(moveSpeedMax, moveSpeed + moveSpeedAcceleration * dt); }
void SinglePlayBattleGhostCore::Deceleration(float dt) { moveSpeed = std::max(0.0f, moveSpeed - moveSpeedDeceleration * dt); }

// Below the smallest lead the pacer is put back at that lead before it moves. With a kept distance
// of 100 and the player at 500 it is set to 400, then goes on by moveSpeed * dt. From the stopping
// distance on it brakes; in between it speeds up.
void SinglePlayBattleGhostCore::Move(float dt) {
  const float lead = distanceToPlayer;
  if (lead < distanceToKeepingPlayer) {
    Acceleration(dt);
    SetDistanceToGoalToMinimumDistanceToPlayer();
  } else if (lead >= distanceToPlayerToBeStopped) {
    Deceleration(dt);
  } else {
    Acceleration(dt);
  }
  distanceToGoal -= moveSpeed * dt;
  SetPosition();
}

void SinglePlayBattleGhostCore::MoveAtNPCObserveMode(float dt) {
  Acceleration(dt);
  distanceToGoal -= moveSpeed * dt;
  SetPosition();
}

// Finds the first point no farther from the goal than D, so the list must run from start to goal
// with falling distances. For points at 300, 200 and 100 and D = 150, the point at 100 is chosen
// and the result lies 50 back towards the one at 200.
bool SinglePlayBattleGhostCore::GetPositionFromDistanceToGoal(float D, Vector3& position, Vector3& facing) const {
  facing = Vector3{};
  if (allPassPointList.empty()) return false;
  const size_t n = allPassPointList.size();
  size_t k = n;
  for (size_t i = 0; i < n; ++i)
    if (DistanceOf(allPassPointList[i]) <= D) {
      k = i;
      break;
    }
  if (k == n) {
    // Closer to the goal than the last baked point: stay on that point, facing along the
    // last stretch (never the world origin, where the boss and the pops would jump to).
    position = PositionOf(allPassPointList.back());
    if (n >= 2) facing = (position - PositionOf(allPassPointList[n - 2])).normalized();
    return true;
  }
  const Vector3 pk = PositionOf(allPassPointList[k]);
  const float dk = DistanceOf(allPassPointList[k]);
  // Before the first point there is no earlier one to measure towards, so the player's position
  // gives the direction.
  if (k == 0) {
    const Vector3 player = targetPlayer ? targetPlayer->transform()->position() : Vector3{};
    position = pk + (player - pk).normalized() * (D - dk);
    facing = (pk - player).normalized();
    return true;
  }
  const Vector3 q = PositionOf(allPassPointList[k - 1]);
  position = pk + (q - pk).normalized() * (D - dk);
  facing = (pk - q).normalized();
  return true;
}

void SinglePlayBattleGhostCore::SetPosition() {
  Vector3 position, facing;
  if (!GetPositionFromDistanceToGoal(distanceToGoal, position, facing)) return;
  transform()->SetPosition(position);
  // A zero facing has no rotation, so the pacer keeps the one it has.
  if (facing.sqrMagnitude() > 0) transform()->SetRotation(engine::Quaternion::LookRotation(facing));
}

void SinglePlayBattleGhostCore::PlayerWarpStart() {
  currentState = GhostCoreState::WAIT;
  const int n = static_cast<int>(allPassPointList.size());
  if (n == 0) return;
  // The warp moves the index on by two, so two more points must exist. With 10 points, index 7
  // leads to previous 8 and target 9, while index 8 ends the run.
  if (passPointListCurrentIndex + 2 >= n) {
    // Too few points left for the warp's exit: the last point counts as reached.
    previousPlayerTargetPassPoint = allPassPointList.back();
    playerTargetPassPoint = allPassPointList.back();
    passPointListCurrentIndex = n;
    playerDistanceToGoal = DistanceOf(previousPlayerTargetPassPoint);
    isGameEnd = true;
    engine::Debug::LogWarning("SinglePlayBattleGhostCore: a warp past the course's last pass point; the pacer stops");
    return;
  }
  ++passPointListCurrentIndex;
  previousPlayerTargetPassPoint = allPassPointList[static_cast<size_t>(passPointListCurrentIndex)];
  ++passPointListCurrentIndex;
  playerTargetPassPoint = allPassPointList[static_cast<size_t>(passPointListCurrentIndex)];
  playerDistanceToGoal = DistanceOf(previousPlayerTargetPassPoint);
}

void SinglePlayBattleGhostCore::PlayerWarpEnd() { currentState = GhostCoreState::RUN; }

void SinglePlayBattleGhostCore::PlayerCourseOutStart() {
  // In observe mode the pacer runs without regard to the player, so a course-out must not stop it.
  if (!IsNPCObserveMode()) currentState = GhostCoreState::WAIT;
}

void SinglePlayBattleGhostCore::PlayerCourseOutEnd() {
  if (!IsNPCObserveMode()) currentState = GhostCoreState::RUN;
}

void SinglePlayBattleGhostCore::Fields(engine::Archive& ar) {
  ar("moveSpeedAcceleration", moveSpeedAcceleration);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleGhostCore)
