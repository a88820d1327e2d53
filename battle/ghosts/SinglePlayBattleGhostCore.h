#pragma once
// The ghost pacer of a hunt: an invisible point that runs ahead of the player along the
// course's pass points, never closer than the smallest lead and slowing to a halt when the
// player falls too far behind. The boss ghost follows it and new ghosts pop around the boss.
// The pacer measures the player's progress itself, and waits while the player warps or is
// brought back after leaving the course.
#include <vector>

#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "flight/respawn/GhostCourseOutListener.h"

class PassPoint;
class SingleRaceSceneManager;

#define SINGLE_PLAY_BATTLE_GHOST_CORE_STATE_MEMBERS(X) X(WAIT, 0) X(RUN, 1) X(NPC_OBSERVE_MODE, 2)

class SinglePlayBattleGhostCore : public engine::Component,
                                  public SingleRaceUpdateObject,
                                  public GhostCourseOutListener {
 public:
  ENGINE_ENUM_IN_CLASS(GhostCoreState, int, SINGLE_PLAY_BATTLE_GHOST_CORE_STATE_MEMBERS)

  static constexpr float kStoppingSpeed = 0.1f;
  static constexpr const char* kStartPositionName = "PF_PlayerStartPosition";
  static constexpr const char* kLandmarkName = "LandmarkCube";

  GhostCoreState currentState = GhostCoreState::WAIT;
  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  engine::Ref<SingleRaceSceneManager> singleRaceSceneManager;
  float moveSpeed = 0;
  float moveSpeedMax = 0;
  float moveSpeedAcceleration = 100;
  float moveSpeedDeceleration = 5;
  float distanceToGoal = 0;
  float playerDistanceToGoal = 0;
  float distanceToPlayer = 0;
  engine::Ref<PassPoint> playerTargetPassPoint;
  engine::Ref<PassPoint> previousPlayerTargetPassPoint;
  int passPointListCurrentIndex = 0;
  float distanceToKeepingPlayer = 0;
  float distanceToPlayerToBeStopped = 0;

  // The course and the player, taken from the race scene at set-up (a stage without the
  // race scene keeps what was set here).
  std::vector<engine::Ref<PassPoint>> allPassPointList;
  engine::Ref<engine::GameObject> targetPlayer;
  // Observe mode where there is no race scene to ask.
  bool npcObserveModeWithoutScene = false;

  void Init(float moveSpeedMax, float distanceToKeepingPlayer, float distanceToPlayerToBeStopped);
  void GameStart();
  void GameEnd();
  void RaceSceneUpdate() override;
  void PlayerWarpStart();
  void PlayerWarpEnd();
  void PlayerCourseOutStart() override;
  void PlayerCourseOutEnd() override;
  float GhostCoreAndPlayerDistance() const { return playerDistanceToGoal - distanceToGoal; }
  bool IsStopping() const { return moveSpeed < kStoppingSpeed; }
  void InitMove() { SetDistanceToGoalToMinimumDistanceToPlayer(); }
  void SetDistanceToGoalToMinimumDistanceToPlayer() { distanceToGoal = playerDistanceToGoal - distanceToKeepingPlayer; }
  void Acceleration(float dt);
  void Deceleration(float dt);

  // One RUN frame's parts, in the order the frame runs them.
  void CheckPlayerPosition();
  void PlayerArriveTargetPoint();
  void Move(float dt);
  void MoveAtNPCObserveMode(float dt);
  // Places the pacer on the course by its own distance to the goal.
  void SetPosition();
  // The point of the course polyline at distance D from the goal, and the course direction
  // there (zero when it keeps its facing).
  bool GetPositionFromDistanceToGoal(float D, engine::Vector3& position, engine::Vector3& facing) const;
  static engine::Vector3 PerpendicularFootPoint(engine::Vector3 a, engine::Vector3 b, engine::Vector3 p);

  bool IsNPCObserveMode() const;
  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(SinglePlayBattleGhostCore::GhostCoreState, SINGLE_PLAY_BATTLE_GHOST_CORE_STATE_MEMBERS)
