/*
 * Steps a plain bullet's record and transform, and reports its contact with a ghost to the ghost
 * manager before handing the bullet back to its pool.
 */
#include "battle/timedhunt/SinglePlayHuntBullet.h"

#include "battle/timedhunt/SinglePlayHuntBulletManager.h"
#include "battle/timedhunt/SinglePlayHuntGhostManager.h"
#include "battle/timedhunt/SinglePlayHuntManager.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"

void SinglePlayHuntBullet::Init(int index, SinglePlayHuntBulletManager* manager, SinglePlayHuntGhostManager* ghosts,
                                SinglePlayHuntManager* hunt) {
  id = index;
  bulletManager = manager;
  ghostManager = ghosts;
  huntManager = hunt;
}

void SinglePlayHuntBullet::BulletTransformUpdate(BulletStruct& b, engine::TransformAccess& t, float dt) {
  if (b.currentState == BulletState::WAIT) {
    t.SetPosition(b.waitPosition);
    return;
  }
  t.SetPosition(t.position() + b.moveVector * dt);
  // The time is tested before it is raised, so the step that ends the flight still moves the
  // bullet: with steps of 0.5 and a limit of 5, the eleventh move is the last.
  if (b.elapsedTimeSinceLaunch >= b.EFFECTIVE_TIME) {
    b.currentState = BulletState::WAIT;
    b.elapsedTimeSinceLaunch = 0;
  } else {
    b.elapsedTimeSinceLaunch += dt;
  }
}

void SinglePlayHuntBullet::OnTriggerEnter(engine::Collider& other) {
  SinglePlayHuntBulletManager* manager = bulletManager.get();
  auto* ghost = other.gameObject() ? other.gameObject()->GetComponent<SinglePlayHuntGhostCollider>() : nullptr;
  // Contacts with anything but a ghost's collider object are ignored, as are those of a bullet
  // already spent.
  if (!manager || !ghost || !manager->IsFlying(id)) return;
  if (ghostManager) ghostManager->BulletHitsGhost(*ghost);
  manager->BulletDelete(*this);
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntBullet)
