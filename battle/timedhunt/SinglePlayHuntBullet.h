#pragma once
// One pooled plain bullet of the timed hunt: a trigger collider that kills the mode's ghosts.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/jobs/TransformAccess.h"

class SinglePlayHuntBulletManager;
class SinglePlayHuntGhostManager;
class SinglePlayHuntManager;

#define SINGLE_PLAY_HUNT_BULLET_STATE_MEMBERS(X) X(WAIT, 0) X(FIRE, 1)

class SinglePlayHuntBullet : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(BulletState, int, SINGLE_PLAY_HUNT_BULLET_STATE_MEMBERS)

  static constexpr float kParkedCoordinate = 9999.0f;

  struct BulletStruct {
    std::int32_t id = 0;
    BulletState currentState = BulletState::WAIT;
    engine::Vector3 moveVector{};
    engine::Vector3 waitPosition{kParkedCoordinate, kParkedCoordinate, kParkedCoordinate};
    float EFFECTIVE_TIME = 5.0f;
    float elapsedTimeSinceLaunch = 0;
  };

  int id = 0;
  engine::Ref<SinglePlayHuntBulletManager> bulletManager;
  engine::Ref<SinglePlayHuntGhostManager> ghostManager;
  engine::Ref<SinglePlayHuntManager> huntManager;

  void Init(int id, SinglePlayHuntBulletManager* manager, SinglePlayHuntGhostManager* ghosts, SinglePlayHuntManager* hunt);

  // The job's step: parked bullets go to their spot, flying ones move (no turn) until their
  // flight time is over.
  static void BulletTransformUpdate(BulletStruct& bullet, engine::TransformAccess& transform, float deltaTime);

  void OnTriggerEnter(engine::Collider& other) override;
};

ENGINE_ENUM_TABLE(SinglePlayHuntBullet::BulletState, SINGLE_PLAY_HUNT_BULLET_STATE_MEMBERS)
