#include "race/items/SingleRaceMagicBulletFiredBullet.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "flight/magic/DealMagicEffectManager.h"

ENGINE_REGISTER_COMPONENT(SingleRaceMagicBulletFiredBullet)

void SingleRaceMagicBulletFiredBullet::Fields(engine::Archive& ar) {
  ar("BulletVelocity", multiBattleItemStatus.BulletVelocity);
  ar("BulletSize", multiBattleItemStatus.BulletSize);
  ar("rendererObject", rendererObject);
}
void SingleRaceMagicBulletFiredBullet::Update() {}
void SingleRaceMagicBulletFiredBullet::OnTriggerEnter(engine::Collider&) {}
void SingleRaceMagicBulletFiredBullet::Init(engine::Vector3 p, engine::Vector3 f) {
  wondPosition = p;
  wondForward = f;
}
void SingleRaceMagicBulletFiredBullet::SetMultiBattleItemStatus() {}
