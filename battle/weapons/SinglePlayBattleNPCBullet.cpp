#include "battle/weapons/SinglePlayBattleNPCBullet.h"

#include "battle/weapons/SinglePlayBattleNPCBulletManager.h"
#include "engine/Registry.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/physics/Collider.h"

void SinglePlayBattleNPCBullet::Init(int index, SinglePlayBattleNPCBulletManager* manager, engine::GameObject* p) {
  id = index;
  npcBulletManager = manager;
  player = p;
  BulletEffectEnable(false);
}
void SinglePlayBattleNPCBullet::BulletEffectEnable(bool isActive) {
  if (bulletEffect) bulletEffect->SetActive(isActive);
  isAppereEffect = isActive;
}
void SinglePlayBattleNPCBullet::NPCBulletTransformUpdate(NPCBulletStruct&, engine::TransformAccess&, float) {}
void SinglePlayBattleNPCBullet::OnTriggerEnter(engine::Collider&) {}
void SinglePlayBattleNPCBullet::Fields(engine::Archive& ar) { ar("bulletEffect", bulletEffect); }

ENGINE_REGISTER_COMPONENT(SinglePlayBattleNPCBullet)
