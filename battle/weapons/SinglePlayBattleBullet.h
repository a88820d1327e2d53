#pragma once
// One pooled plain bullet: a trigger collider (no rigid body: the player, racers and ghosts
// carry the bodies) with its visual effect child. On touching a ghost's hit collider it asks
// the ghost manager to take the hit; on touching a computer-controlled racer it applies the
// bullet's magic to that racer. Either way it is spent.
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
class DealMagicEffectManager;
class SinglePlayBattleBulletManager;

#define SINGLE_PLAY_BATTLE_BULLET_STATE_MEMBERS(X) X(WAIT, 0) X(FIRE, 1)

class SinglePlayBattleBullet : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(BulletState, int, SINGLE_PLAY_BATTLE_BULLET_STATE_MEMBERS)

  static constexpr float kParkedCoordinate = 99999.0f;

  // One pooled bullet as the transform job reads and writes it.
  struct BulletStruct {
    std::int32_t id = 0;
    BulletState currentState = BulletState::WAIT;
    engine::Vector3 moveVector{};
    engine::Vector3 waitPosition{kParkedCoordinate, kParkedCoordinate, kParkedCoordinate};
    float EFFECTIVE_TIME = 10.0f;
    float elapsedTimeSinceLaunch = 0;
    // A bullet flies straight: its facing is worked out once for each velocity it is given.
    engine::Vector3 facedMoveVector{};
    engine::Quaternion facing{};
    bool hasFacing{};   // facing belongs to facedMoveVector
    bool faces{};       // the velocity has a direction to face
  };

  int id = 0;
  engine::Ref<SinglePlayBattleBulletManager> singlePlayBattleBulletManager;
  InterfaceRef<BattleGhostField> ghostManager;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  // Designers' setting: the child with the bullet's look.
  engine::Ref<engine::GameObject> bulletEffect;
  bool isAppereEffect = false;

  void Init(int id, SinglePlayBattleBulletManager* manager, InterfaceRef<BattleGhostField> ghostManager,
            DealMagicEffectManager* dealMagicEffectManager);
  void BulletEffectEnable(bool isActive);

  // The job's step for one bullet: parked bullets go to their spot, flying ones move along
  // their velocity, face it, and return to waiting once their flight time is over.
  static void BulletTransformUpdate(BulletStruct& bullet, engine::TransformAccess& transform, float deltaTime);

  void OnTriggerEnter(engine::Collider& other) override;
  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(SinglePlayBattleBullet::BulletState, SINGLE_PLAY_BATTLE_BULLET_STATE_MEMBERS)
