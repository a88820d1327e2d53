#pragma once
// One pooled bullet of the computer-controlled racers: a trigger collider without a rigid
// body. Only the player object's own collider counts as a hit; its children's do not.
#include <cstdint>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class TransformAccess;
}
class SinglePlayBattleNPCBulletManager;

#define SINGLE_PLAY_BATTLE_NPC_BULLET_STATE_MEMBERS(X) X(WAIT, 0) X(HOMING, 1) X(STRAIHT, 2)

class SinglePlayBattleNPCBullet : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(NPCBulletState, int, SINGLE_PLAY_BATTLE_NPC_BULLET_STATE_MEMBERS)

  static constexpr float kParkedCoordinate = 99999.0f;

  struct NPCBulletStruct {
    std::int32_t id = 0;
    NPCBulletState currentState = NPCBulletState::WAIT;
    engine::Vector3 waitPosition{kParkedCoordinate, kParkedCoordinate, kParkedCoordinate};
    float EFFECTIVE_TIME = 10.0f;
    float elapsedTimeSinceLaunch = 0;
    engine::Vector3 targetPlayerPosition{};
    engine::Vector3 moveVector{};
    float moveSpeedMax = 0;
    float moveSpeedAcceleration = 0;
    float moveSpeedDeceleration = 0;  // copied, not read
  };

  int id = 0;
  engine::Ref<SinglePlayBattleNPCBulletManager> npcBulletManager;
  engine::Ref<engine::GameObject> player;
  // Designers' setting: the child with the bullet's look.
  engine::Ref<engine::GameObject> bulletEffect;
  bool isAppereEffect = false;

  void Init(int id, SinglePlayBattleNPCBulletManager* manager, engine::GameObject* player);
  void BulletEffectEnable(bool isActive);

  // The job's step for one bullet: homing ones steer towards the stored player position
  // (never faster than their limit), flying ones move and face their velocity, and every
  // bullet returns to waiting after its flight time.
  static void NPCBulletTransformUpdate(NPCBulletStruct& bullet, engine::TransformAccess& transform, float deltaTime);

  void OnTriggerEnter(engine::Collider& other) override;
  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(SinglePlayBattleNPCBullet::NPCBulletState, SINGLE_PLAY_BATTLE_NPC_BULLET_STATE_MEMBERS)
