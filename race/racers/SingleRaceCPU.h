#pragma once
// A computer-controlled witch racing the player ("PF_SingleRaceCPU_1" to "_3"). Not driven
// by the flight model: a point mass that each race frame accelerates towards its own aim spot
// at its next pass point, is slowed by a drag proportional to its speed, is capped at the top
// speed of its level times its maximum-speed coefficient from the flight status, and turns to
// face its velocity. Its level follows its place in the race. Three states: STAND (a finished
// racer glides to a stop; an unfinished one stays put), ADVANCE (the race), CHASE_ITEM (a
// detour to an item box). Items and attacks are forwarded to the scene's RacerItemLife.
//
// Scene contract: the racer object carries the collider tagged "SinglePlay/CPU"; the created
// model (or the racer object) has a descendant "BroomPosition" that holds the broom; the broom
// template has a child "TandrilLineTerminal".
#include <string>
#include <vector>

#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "flight/effects/RacerEffectSource.h"
#include "flight/move/FlightLookup.h"
#include "race/racers/RacerBulletPool.h"
#include "race/racers/RacerItemLife.h"
#include "race/racers/StateMachine.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BroomTrailController;
class CPURaceStatus;
class DealMagicEffectManager;
class FlightStatusManager;
class InGameAnimationManager;
class InGameVoiceManager;
class ItemGeneratePoint;
class ItemLotService;
class ItemUseAIManager;
class PassPoint;
class PassPointManager;
class SingleRacePartner;

#define SINGLE_RACE_CPU_STATE_MEMBERS(X) X(STAND, 0) X(ADVANCE, 1) X(CHASE_ITEM, 2)
ENGINE_ENUM(SingleRaceCPUState, int, SINGLE_RACE_CPU_STATE_MEMBERS)

#define SINGLE_RACE_CPU_MOVING_H_MEMBERS(X) X(STRAIGHT, 0) X(TURNING_RIGHT, 1) X(TURNING_LEFT, 2)
#define SINGLE_RACE_CPU_MOVING_V_MEMBERS(X) X(STRAIGHT, 0) X(RISING, 1) X(DESCENDING, 2)
#define SINGLE_RACE_CPU_SPEED_TYPE_MEMBERS(X) \
  X(NORMAL, 0) X(SLOWLY_1, 1) X(SLOWLY_2, 2) X(SLOWLY_3, 3) X(FAST_1, 4) X(FAST_2, 5) X(FAST_3, 6)
#define SINGLE_RACE_CPU_ANIMATION_STATE_MEMBERS(X) X(NUTORAL, 0) X(LOOK_BACK_RIGHT, 1) X(LOOK_BACK_LEFT, 2)

class SingleRaceCPU : public race::StatefulObjectBase<SingleRaceCPU, SingleRaceCPUState>,
                      public SingleRaceUpdateObject,
                      public RacerEffectSource {
 public:
  ENGINE_ENUM_IN_CLASS(MovingStateHorizontal, int, SINGLE_RACE_CPU_MOVING_H_MEMBERS)
  ENGINE_ENUM_IN_CLASS(MovingStateVartical, int, SINGLE_RACE_CPU_MOVING_V_MEMBERS)
  ENGINE_ENUM_IN_CLASS(SpeedType, int, SINGLE_RACE_CPU_SPEED_TYPE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(AnimationState, int, SINGLE_RACE_CPU_ANIMATION_STATE_MEMBERS)

  class StateStand;
  class StateAdvance;
  class StateChaseItem;

  static constexpr float RANGE_TO_JUDGE_AS_ARRIVE_PASS_POINT = 1.0f;
  static constexpr float WARP_TIME = 0.1f;
  static constexpr float LEFT_ANT_RIGHT_ROTATION_ANIMATION_LEVEL_CONVERSION_RANGE = 50.0f;
  static constexpr float RISING_AND_DESCENDING_ANIMATION_LEVEL_CONVERSION_RANGE = 20.0f;
  static constexpr float JUDGMENT_ANGLE_RANGE_FOR_STRAIGHT_AHEAD_HORIZONTAL = 5.0f;
  static constexpr float JUDGMENT_ANGLE_RANGE_FOR_STRAIGHT_AHEAD_VARTICAL = 5.0f;
  static constexpr float DISTANCE_CURRENT_PASS_POINT_TO_NEXT_ITEM_GENERATE_POINT = 30.0f;
  // The stretch ahead that counts as straight for dashes and shots.
  static constexpr float STRAIGHT_COURSE_CHECK_DISTANCE = 100.0f;
  static constexpr int MAX_CPU_LEVEL = 10;
  static constexpr int STAND_STILL_STAGE_ID = 14;
  static constexpr const char* kTag = "SinglePlay/CPU";

  // ---- State -------------------------------------------------------------------------------
  bool isRaceEnd = false;
  bool isGoal = false;
  // The "CPU_Status" rows; the game's master data when none is set.
  const CPURaceStatus* cpuRaceStatus = nullptr;
  engine::Ref<PassPointManager> passPointManager;
  engine::Ref<SingleRaceSceneManager> singleRaceSceneManager;
  engine::Ref<FlightStatusManager> flightStatusManager;
  engine::Ref<ItemUseAIManager> itemUseAIManager;
  // The item life that the item operations below forward to (ItemUseAIManager).
  InterfaceRef<RacerItemLife> itemLife;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  InterfaceRef<RacerBulletPool> npcBulletManager;
  int npcID = 0;
  // CPU1 to CPU3: the key of this racer's ranking record.
  SingleRaceSceneManager::SingleRacePersonKey personKey = SingleRaceSceneManager::SingleRacePersonKey::CPU1;
  int laps = 0;
  int totalLap = 0;
  std::vector<engine::Ref<PassPoint>> allPassPointList;
  int allPassPointListCurrentIndex = 0;
  engine::Ref<PassPoint> targetPassPoint;
  bool isDuringWarp = false;
  float warpElapsedTime = 0;
  int rank = 0;
  int cpuLevelBase = 1;
  int cpuLevel = 1;
  bool isMove = false;
  std::vector<float> moveSpeedMaxListEveryGameLevelArray{32.5f, 43.8f, 55.8f, 68.8f, 78.0f};
  std::vector<float> moveSpeedAccelerationListEveryGameLevelArray{55.5f, 60.0f, 70.5f, 120.0f, 150.0f};
  engine::Vector3 moveVector{};
  float buffMaxSpeedFactor = 1;
  float moveSpeed = 0;
  float moveSpeedMax = 0;
  float moveSpeedMin = 0;
  float moveSpeedAcceleration = 0;
  float moveSpeedDeceleration = 0.5f;
  MovingStateHorizontal movingStateHorizontal = MovingStateHorizontal::STRAIGHT;
  MovingStateVartical movingStateVartical = MovingStateVartical::STRAIGHT;
  float leftAndRightRotationAnimationLevel = 0;
  float risingAndDescendingAnimationLevel = 0;
  SpeedType speedType = SpeedType::NORMAL;
  float coefficientMoveSpeedDeceleration = 1;
  bool isStartMeasurement = false;
  bool isEndMeasurement = false;
  float speedMeasurementTimeNum = 0;
  engine::Vector3 prePosition{};
  engine::Ref<ItemGeneratePoint> targetItemGeneratePoint;
  // The claimed box (its ItemLotService); reads as empty once the box is taken.
  engine::Ref<engine::Component> targetItem;
  bool hasItem = false;
  int hasItemID = 0;
  float itemElapsedTimer = 0;
  float timeIntervalForAttackToPlayerMin = 0;
  float timeIntervalForAttackToPlayerMax = 0;
  float distancePossibleAttackToPlayerMin = 0;
  float distancePossibleAttackToPlayerMax = 0;
  float npcBulletSpeed = 0;
  float timeIntervalForAttackToPlayer = 0;
  float elapsedTimeSinceAttackToPlayer = 0;
  engine::Vector3 diffFiringPosAndSelfPosInRightOfPlayer{0.5f, 0.2f, -0.5f};
  engine::Vector3 diffFiringPosAndSelfPosInLeftOfPlayer{-0.5f, 0.2f, -0.5f};
  bool IsStraighCurrentRoute = false;
  SingleRaceSceneManager::SingleRaceCharacterKey selectModelTyep = SingleRaceSceneManager::SingleRaceCharacterKey::MIRT;
  engine::PrefabRef modelTemplate;
  engine::Ref<engine::GameObject> model;
  engine::PrefabRef broomTemplate;
  engine::Ref<engine::GameObject> broom;
  // Character key 1 to 7.
  int characterID = 0;
  engine::Ref<BroomTrailController> cpuTailController;
  engine::Ref<BroomTrailController> partnerTailController;
  engine::Ref<SingleRacePartner> partner;
  engine::Ref<InGameAnimationManager> ingameAM;
  bool isApproachedPlayer = true;
  bool isOvertakesPlayer = true;
  engine::Ref<InGameVoiceManager> inGameVoiceManager;

  SingleRaceCPU();
  ~SingleRaceCPU() override;

  // ---- Called by the race scene ------------------------------------------------------------
  void Init(int cpuLevelBase, int npcID, int totalLap, PassPointManager* passPointManager,
            const engine::PrefabRef& modelTemplate, const engine::PrefabRef& broomTemplate,
            SingleRaceSceneManager::SingleRacePersonKey personKey, int characterID);
  // The same with the person key as its number (1 to 3).
  void Init(int cpuLevelBase, int npcID, int totalLap, PassPointManager* passPointManager,
            const engine::PrefabRef& modelTemplate, const engine::PrefabRef& broomTemplate, int personKey,
            int characterID) {
    Init(cpuLevelBase, npcID, totalLap, passPointManager, modelTemplate, broomTemplate,
         static_cast<SingleRaceSceneManager::SingleRacePersonKey>(personKey), characterID);
  }
  void RaceSceneUpdate() override;
  void SetRank(int rank);
  void ChangeCPULevelByRank();
  void SetNPCStatusInStageSetting(float intervalMin, float intervalMax, float distanceMin, float distanceMax,
                                  float bulletSpeed);
  // Takes the racer-bullet pool (a component implementing RacerBulletPool).
  void SetNPCBulletManager(engine::Component* bulletManager);
  void InitTailLine();

  // ---- Read by others ----------------------------------------------------------------------
  float GetMoveSpeed() const { return moveSpeed; }
  engine::Transform* GetBroomTandrilTerminalPosition() const;
  int RacerSlot() const override { return npcID; }
  float CurrentMoveSpeed() const override { return moveSpeed; }

  // ---- The race step -----------------------------------------------------------------------
  void UpdateMonitorPassPoint();
  bool IsArrivedTargetPassPoint() const;
  void ArrivePassPoint();
  void StartWarp(PassPoint* entrance);
  void EndWarp();
  bool IsCourseRound() const;
  void AccelerateTowards(engine::Vector3 point);
  void ApplyDrag();
  void FaceVelocity();
  void Move();
  void UpdateStraightRoute();
  void SetMovingState();
  void LoadLevelValues();
  engine::Vector3 AimSpot() const;
  void TailLineOn();
  void TailLineOff();

  // ---- Items and attacks (forwarded to the item life) --------------------------------------
  bool IsApproachedTheItemGeneratePoint();
  void AimForItem();
  bool IsPassedTargetItemGeneratePoint();
  void TryUseMagic();
  void AttackToPlayer();
  void releaseUsedMagic();
  void UseMagic() {}

  // ---- Offered, not called by the game -----------------------------------------------------
  void ToStandState();
  void SetNPCStatus();
  void SetAnimation() {}
  void SetPosture() {}
  void SpeedClarification();
  float HorizontalAngleOfTargetObject(engine::Vector3 target) const;
  float VerticalAngleToTargetPositionSeenFromMyAngle(engine::Vector3 target) const;
  float VerticalAngleToTargetPositionSeenFromMyPosition(engine::Vector3 target) const;
  static float DotProduct(engine::Vector3 a, engine::Vector3 b);

  // ---- Engine ------------------------------------------------------------------------------
  void Fields(engine::Archive& ar) override;

  // The race scene's lap count, stage number and level bonus for a place (the stored lap
  // count, 0 and 0 without a race scene).
  int TotalLapNum() const;
  int StageIDNum() const;
  int LevelAddedByRank(int place) const;

 private:
  void InitStateMachine();
  void FindPeers();
  void CreateModelAndBroom();
  PassPoint* NextPassPointAfter(PassPoint* p);
  // The last out-of-range level warned about, so that the twice-a-second ranking does not
  // repeat the warning.
  static constexpr int kNoClampedLevel = -1000000;
  int lastClampedLevel_ = kNoClampedLevel;
};

ENGINE_ENUM_TABLE(SingleRaceCPU::MovingStateHorizontal, SINGLE_RACE_CPU_MOVING_H_MEMBERS)
ENGINE_ENUM_TABLE(SingleRaceCPU::MovingStateVartical, SINGLE_RACE_CPU_MOVING_V_MEMBERS)
ENGINE_ENUM_TABLE(SingleRaceCPU::SpeedType, SINGLE_RACE_CPU_SPEED_TYPE_MEMBERS)
ENGINE_ENUM_TABLE(SingleRaceCPU::AnimationState, SINGLE_RACE_CPU_ANIMATION_STATE_MEMBERS)
