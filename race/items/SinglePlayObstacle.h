#pragma once
// A course obstacle: a ball that hangs still, swings along a line, circles on an ellipse or
// grows and shrinks. Its object carries the tag "SinglePlay/Obstacle" and the trigger; the
// descendant "Entity" is the part that moves. Touching it casts its buff or debuff on the
// player or on a computer-controlled racer that has not finished. SinglePlayObstacleManager
// moves every obstacle of the scene in one parallel job per race frame.
#include <cstdint>
#include <string>
#include <vector>

#include "core/masterdata/ItemLot.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class TransformAccess;
}  // namespace engine

class SinglePlayObstacleManager;
class DealMagicEffectManager;

#define SINGLE_PLAY_OBSTACLE_TYPE_MEMBERS(X) X(FIX, 0) X(RECIPROCATE, 1) X(ROLL, 2) X(SCALING, 3)
#define SINGLE_PLAY_OBSTACLE_STATE_MEMBERS(X) X(WAIT, 0) X(ACTIVE, 1)
#define SINGLE_PLAY_OBSTACLE_RECIPROCATE_STATE_MEMBERS(X) X(OUTBOUND, 0) X(RETURN, 1) X(WAIT, 2)
#define SINGLE_PLAY_OBSTACLE_ROLL_DIRECTION_MEMBERS(X) X(RIGHT, 0) X(LEFT, 1)
#define SINGLE_PLAY_OBSTACLE_SCALING_STATE_MEMBERS(X) X(MAKE_BIGGER, 0) X(MAKE_SMALLER, 1) X(WAIT, 2)

class SinglePlayObstacle : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(ObstacleType, std::int32_t, SINGLE_PLAY_OBSTACLE_TYPE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(ObstacleState, std::int32_t, SINGLE_PLAY_OBSTACLE_STATE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(ReciprocateState, std::int32_t, SINGLE_PLAY_OBSTACLE_RECIPROCATE_STATE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(RollDirection, std::int32_t, SINGLE_PLAY_OBSTACLE_ROLL_DIRECTION_MEMBERS)
  ENGINE_ENUM_IN_CLASS(ScalingState, std::int32_t, SINGLE_PLAY_OBSTACLE_SCALING_STATE_MEMBERS)

  static constexpr const char* kTag = "SinglePlay/Obstacle";
  static constexpr const char* kEntityName = "Entity";

  // The motion record of one obstacle, as the transform job reads and writes it. Plain
  // 4-byte fields only, so the job touches no object.
  struct ObstacleStruct {
    std::int32_t id = 0;
    ObstacleState currentState = ObstacleState::ACTIVE;
    ObstacleType obstacleType = ObstacleType::FIX;
    engine::Vector3 basePosition{};
    float entityOriginalScale = 0;
    ReciprocateState reciprocateState = ReciprocateState::OUTBOUND;
    float reciprocateRange = 0;
    float reciprocateOneWayTime = 0;
    float reciprocateEasingCurveRate = 0;
    float reciprocateEasingCurveValue = 0;
    float reciprocateTiltAngleX = 0;
    float reciprocateTiltAngleY = 0;
    float reciprocateTiltAngleZ = 0;
    float reciprocateTimeToWaitInEdge = 0;
    float reciprocateTimeToWaitInEdgeElapsedTime = 0;
    RollDirection rollDirection = RollDirection::RIGHT;
    float rollAngle = 0;
    float rollSpeed = 0;
    float rollWidth = 0;
    float rollHeight = 0;
    float rollTiltAngleX = 0;
    float rollTiltAngleZ = 0;
    ScalingState scalingState = ScalingState::MAKE_BIGGER;
    float scalingRangeMin = 0;
    float scalingRangeMax = 0;
    float scalingOneWayTime = 5;
    float scalingEasingCurveRate = 0;
    float scalingEasingCurveValue = 0;
    float scalingTimeToWaitInMaximumAndMinimum = 0;
    float scalingTimeToWaitInMaximumAndMinimumElapsedTime = 0;

    ObstacleStruct() = default;
    explicit ObstacleStruct(std::int32_t id) : id(id) {}
  };

  // The transform job: record i moves entity i.
  struct ObstacleTransformUpdate {
    ObstacleStruct* accessorArray = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& transform) const;
  };

  int id = 0;
  engine::Ref<engine::GameObject> entity;
  float entityOriginalScale = 1.0f;
  ObstacleType obstacleType = ObstacleType::FIX;
  ItemLot::ITEM buffType = ItemLot::ITEM::NONE;
  float reciprocateRange = 30.0f;
  float reciprocateOneWayTime = 5.0f;
  float reciprocateTiltAngleX = 0.0f;
  float reciprocateTiltAngleZ = 0.0f;
  float reciprocateTimeToWaitInEdge = 1.0f;
  engine::AnimationCurve reciprocateEasingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  RollDirection rollDirection = RollDirection::RIGHT;
  float rollWidth = 20.0f;
  float rollHeight = 20.0f;
  float rollSpeed = 180.0f;
  float rollTiltAngleX = 0.0f;
  float rollTiltAngleZ = 0.0f;
  float scalingRangeMin = 1.0f;
  float scalingRangeMax = 3.0f;
  float scalingOneWayTime = 5.0f;
  float scalingTimeToWaitInMaximumAndMinimum = 1.0f;
  engine::AnimationCurve scalingEasingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  std::vector<engine::MaterialPtr> materials;
  // Looks: entry 0 for SHINE_BALL, entry 1 for THORN_BALL (the shipped balls unless set).
  std::vector<engine::PrefabRef> obstancleObjects{{"templates/race/PF_ObstacleShineBall"},
                                                  {"templates/race/PF_ObstacleThornBall"}};
  engine::Ref<SinglePlayObstacleManager> obstacleManager;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;

  void Fields(engine::Archive& ar) override;
  void OnTriggerEnter(engine::Collider& other) override;

  void Init(SinglePlayObstacleManager* manager, DealMagicEffectManager* dealMagicEffectManager);
  // The position turned by Euler (0, 0, z), then (x, 0, 0), then (0, y, 0).
  static engine::Vector3 RotationMoveOfPosition(engine::Vector3 position, float angleX, float angleY, float angleZ);

  // One step of a record's motion, the job's body: moves the transform when one is given.
  static void Step(ObstacleStruct& record, float deltaTime, engine::TransformAccess* transform = nullptr);

 private:
  std::vector<std::string> materialNames_;
};

ENGINE_ENUM_TABLE(SinglePlayObstacle::ObstacleType, SINGLE_PLAY_OBSTACLE_TYPE_MEMBERS)
ENGINE_ENUM_TABLE(SinglePlayObstacle::ObstacleState, SINGLE_PLAY_OBSTACLE_STATE_MEMBERS)
ENGINE_ENUM_TABLE(SinglePlayObstacle::ReciprocateState, SINGLE_PLAY_OBSTACLE_RECIPROCATE_STATE_MEMBERS)
ENGINE_ENUM_TABLE(SinglePlayObstacle::RollDirection, SINGLE_PLAY_OBSTACLE_ROLL_DIRECTION_MEMBERS)
ENGINE_ENUM_TABLE(SinglePlayObstacle::ScalingState, SINGLE_PLAY_OBSTACLE_SCALING_STATE_MEMBERS)
