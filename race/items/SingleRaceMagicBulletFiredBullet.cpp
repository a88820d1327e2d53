/*
 * Moves one wand shot in a straight line and ends it after its lifetime or at its first contact
 * with a computer-controlled racer. Init has to follow instantiation: it copies the speed from the
 * tuning row and stores the direction, and until then the speed is 0 and Update leaves the shot in
 * place.
 */
#include "race/items/SingleRaceMagicBulletFiredBullet.h"

#include "core/masterdata/ItemLot.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "race/racers/SingleRaceCPU.h"

ENGINE_REGISTER_COMPONENT(SingleRaceMagicBulletFiredBullet)

using namespace engine;

void SingleRaceMagicBulletFiredBullet::Fields(Archive& ar) {
  ar("BulletVelocity", multiBattleItemStatus.BulletVelocity);
  ar("BulletSize", multiBattleItemStatus.BulletSize);
  ar("rendererObject", rendererObject);
}

void SingleRaceMagicBulletFiredBullet::SetMultiBattleItemStatus() {
  speed = multiBattleItemStatus.BulletVelocity;
  bulletSize = multiBattleItemStatus.BulletSize;
}

void SingleRaceMagicBulletFiredBullet::Init(Vector3 wandPosition, Vector3 wandForward) {
  SetMultiBattleItemStatus();
  wondPosition = wandPosition;
  wondForward = wandForward;
  transform()->SetPosition(wandPosition);
  GameObject* deal = GameObject::Find(DealMagicEffectManager::kObjectName);
  dealMagicEffectManager = deal ? deal->GetComponent<DealMagicEffectManager>() : nullptr;
}

void SingleRaceMagicBulletFiredBullet::Update() {
  const float dt = Time::deltaTime();
  // Scaled by frame time, so the range does not depend on the frame rate: at velocity 20 and a
  // unit-length direction, 5 s give about 100 units.
  transform()->SetPosition(transform()->position() + wondForward * (speed * dt));
  elapsedTimeSinceLaunch += dt;
  if (elapsedTimeSinceLaunch >= EFFECTIVE_TIME) Object::Destroy(gameObject());
}

void SingleRaceMagicBulletFiredBullet::OnTriggerEnter(Collider& other) {
  GameObject* go = other.gameObject();
  // A shot already marked for destruction can still receive contacts; this check limits it to one
  // hit.
  if (!go || gameObject()->IsDestroyRequested()) return;
  SingleRaceCPU* racer = go->GetComponent<SingleRaceCPU>();
  if (!racer) return;
  // Without a magic manager no magic is cast, but the shot is still used up.
  if (dealMagicEffectManager) dealMagicEffectManager->UseMagic(static_cast<int>(ItemLot::ITEM::BULLET), racer->npcID);
  Object::Destroy(gameObject());
}
