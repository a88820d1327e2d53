#pragma once
// What the auto-aim and homing bullets share: the pooled record the job reads and writes,
// the two job steps, and the bullet component's effect switch and hit. A bullet touching a
// ghost's hit collider hands the hit to the ghost manager (the boss is not hurt) and is
// spent; lock-on bullets ignore racers.
#include <cstdint>

#include "battle/core/BattleHuntSeams.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "flight/move/FlightLookup.h"

namespace engine {
class TransformAccess;
}
class SinglePlayBattleLockOnWeapon;

#define SINGLE_PLAY_BATTLE_LOCK_ON_BULLET_STATE_MEMBERS(X) X(WAIT, 0) X(HOMING, 1) X(STRAIHT, 2)

class SinglePlayBattleLockOnBullet : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(LockOnBulletState, int, SINGLE_PLAY_BATTLE_LOCK_ON_BULLET_STATE_MEMBERS)

  static constexpr float kParkedCoordinate = 99999.0f;

  struct LockOnBulletStruct {
    std::int32_t id = 0;
    LockOnBulletState currentState = LockOnBulletState::WAIT;
    engine::Vector3 waitPosition{kParkedCoordinate, kParkedCoordinate, kParkedCoordinate};
    float EFFECTIVE_TIME = 10.0f;
    float elapsedTimeSinceLaunch = 0;
    std::int32_t targetGhostID = -1;
    engine::Vector3 targetGhostPosition{};
    engine::Vector3 moveVector{};
    float moveSpeedMax = 0;
    float moveSpeedAcceleration = 0;
    float moveSpeedDeceleration = 0;
  };

  int id = 0;
  engine::Ref<SinglePlayBattleLockOnWeapon> lockOnWeapon;
  InterfaceRef<BattleGhostField> ghostManager;
  // Designers' setting: the child with the bullet's look.
  engine::Ref<engine::GameObject> bulletEffect;
  bool isAppereEffect = false;

  void Init(int id, SinglePlayBattleLockOnWeapon* manager, InterfaceRef<BattleGhostField> ghostManager);
  void BulletEffectEnable(bool isActive);

  // The auto-aim bullet's step: steers towards its ghost while homing (speed capped), then
  // flies along its velocity facing it; back to waiting after its flight time.
  static void AutoAimBulletTransformUpdate(LockOnBulletStruct& bullet, engine::TransformAccess& t, float deltaTime);
  // The homing bullet's step: as the auto-aim one, but it brakes before each steering step and
  // its flight time is cleared while it waits.
  static void HomingBulletTransformUpdate(LockOnBulletStruct& bullet, engine::TransformAccess& t, float deltaTime);

  void OnTriggerEnter(engine::Collider& other) override;
  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(SinglePlayBattleLockOnBullet::LockOnBulletState, SINGLE_PLAY_BATTLE_LOCK_ON_BULLET_STATE_MEMBERS)
