#pragma once
// One pooled wand bullet of the free-flight room. It reports a practice target it meets and
// goes back to the pool; anything else it passes through.
#include "battle/weapons/SinglePlayBattleBullet.h"
#include "engine/Component.h"
#include "engine/Object.h"

class MultiPlayBattleManager;
class MultiPlayBattleBulletManager;
class DealMagicEffectManager;

class MultiPlayBattleBullet : public engine::Component {
 public:
  // A bullet's state and record are those of the stage wand's pool: the same job moves both.
  using BulletState = SinglePlayBattleBullet::BulletState;
  using BulletStruct = SinglePlayBattleBullet::BulletStruct;
  static constexpr const char* kTargetTag = "MultiPlay/TargetObject";

  int id = 0;
  engine::Ref<MultiPlayBattleManager> multiPlayBattleManager;
  engine::Ref<MultiPlayBattleBulletManager> multiPlayBattleBulletManager;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;

  void OnTriggerEnter(engine::Collider& other) override;
};
