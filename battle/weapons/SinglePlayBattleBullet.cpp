#include "battle/weapons/SinglePlayBattleBullet.h"

#include "battle/weapons/SinglePlayBattleBulletManager.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "engine/Registry.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/physics/Collider.h"

void SinglePlayBattleBullet::Init(int index, SinglePlayBattleBulletManager* manager,
                                  InterfaceRef<BattleGhostField> ghosts, DealMagicEffectManager* deal) {
  id = index;
  singlePlayBattleBulletManager = manager;
  ghostManager = ghosts;
  dealMagicEffectManager = deal;
  BulletEffectEnable(false);
}

void SinglePlayBattleBullet::BulletEffectEnable(bool isActive) {
  if (bulletEffect) bulletEffect->SetActive(isActive);
  isAppereEffect = isActive;
}

void SinglePlayBattleBullet::BulletTransformUpdate(BulletStruct& bullet, engine::TransformAccess& transform,
                                                   float deltaTime) {}

void SinglePlayBattleBullet::OnTriggerEnter(engine::Collider& other) {}

void SinglePlayBattleBullet::Fields(engine::Archive& ar) { ar("bulletEffect", bulletEffect); }

ENGINE_REGISTER_COMPONENT(SinglePlayBattleBullet)
