/*
 * Turns a trigger contact into a hit on a practice target, asking the pool by id whether the
 * bullet still flies and freeing its record afterwards.
 */
#include "online/freeflight/MultiPlayBattleBullet.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "online/freeflight/MultiPlayBattleBulletManager.h"
#include "online/freeflight/MultiPlayTargetManager.h"

ENGINE_REGISTER_COMPONENT(MultiPlayBattleBullet)

void MultiPlayBattleBullet::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* target = other.gameObject();
  MultiPlayBattleBulletManager* manager = multiPlayBattleBulletManager.get();
  if (!target || !manager || !target->CompareTag(kTargetTag)) return;
  // A spent bullet waits for the job to park it; until then it hits nothing more.
  if (!manager->IsFlying(id)) return;
  MultiPlayTargetManager* t = target->GetComponent<MultiPlayTargetManager>();
  // The tagged collider may sit below the object with the target component, so the parents are
  // searched too.
  if (!t) t = target->GetComponentInParent<MultiPlayTargetManager>();
  if (t) t->HitBullet();
  manager->BulletDelete(*this);
}
