#pragma once
// One pooled homing bullet of the timed hunt: it bursts out of the wand in a random
// direction and steers onto its ghost; it flies on straight once its ghost is dead.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/jobs/TransformAccess.h"

class SinglePlayHuntHomingBulletManager;
class SinglePlayHuntGhostManager;

#define SINGLE_PLAY_HUNT_HOMING_BULLET_STATE_MEMBERS(X) X(WAIT, 0) X(HOMING, 1) X(STRAIHT, 2)

class SinglePlayHuntHomingBullet : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(HomingBulletState, int, SINGLE_PLAY_HUNT_HOMING_BULLET_STATE_MEMBERS)

  struct HomingBulletStruct {
    std::int32_t id = 0;
    HomingBulletState currentState = HomingBulletState::WAIT;
    engine::Vector3 waitPosition{9999, 9999, 9999};
    float EFFECTIVE_TIME = 5.0f;
    float elapsedTimeSinceLaunch = 0;
    std::int32_t targetGhostID = -1;
    engine::Vector3 targetGhostPosition{};
    engine::Vector3 moveVector{};
    float moveSpeedMax = 0;
    float moveSpeedAcceleration = 0;
    float moveSpeedDeceleration = 0;  // copied, not read
  };

  int id = 0;
  engine::Ref<SinglePlayHuntHomingBulletManager> homingBulletManager;
  engine::Ref<SinglePlayHuntGhostManager> ghostManager;

  void Init(int id, SinglePlayHuntHomingBulletManager* manager, SinglePlayHuntGhostManager* ghosts);
  static void HomingBulletTransformUpdate(HomingBulletStruct& bullet, engine::TransformAccess& t, float deltaTime);
  void OnTriggerEnter(engine::Collider& other) override;
};

ENGINE_ENUM_TABLE(SinglePlayHuntHomingBullet::HomingBulletState, SINGLE_PLAY_HUNT_HOMING_BULLET_STATE_MEMBERS)
