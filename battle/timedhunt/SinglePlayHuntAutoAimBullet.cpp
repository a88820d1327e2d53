/*
 * Moves an auto-aim bullet by its record and turns its contact with a ghost into a kill. The
 * record lives in the manager's array, and the component finds it through the shared id.
 */
#include "battle/timedhunt/SinglePlayHuntAutoAimBullet.h"

#include "battle/timedhunt/SinglePlayHuntAutoAimBulletManager.h"
#include "battle/timedhunt/SinglePlayHuntGhostManager.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"

void SinglePlayHuntAutoAimBullet::Init(int index, SinglePlayHuntAutoAimBulletManager* manager,
                                       SinglePlayHuntGhostManager* ghosts) {
  id = index;
  autoAimBulletManager = manager;
  ghostManager = ghosts;
}

void SinglePlayHuntAutoAimBullet::AutoAimBulletTransformUpdate(AutoAimBulletStruct& b, engine::TransformAccess& t,
                                                               float dt) {
  // Setting WAIT is enough to retire a bullet, since the next step carries its transform to the
  // waiting spot.
  if (b.currentState == AutoAimBulletState::WAIT) {
    t.SetPosition(b.waitPosition);
    return;
  }
  t.SetPosition(t.position() + b.moveVector * dt);
  if (b.elapsedTimeSinceLaunch >= b.EFFECTIVE_TIME) {
    b.currentState = AutoAimBulletState::WAIT;
    b.elapsedTimeSinceLaunch = 0;
  } else {
    b.elapsedTimeSinceLaunch += dt;
  }
}

void SinglePlayHuntAutoAimBullet::OnTriggerEnter(engine::Collider& other) {
  SinglePlayHuntAutoAimBulletManager* manager = autoAimBulletManager.get();
  auto* ghost = other.gameObject() ? other.gameObject()->GetComponent<SinglePlayHuntGhostCollider>() : nullptr;
  // A spent bullet stays at the contact point until the next step, so the flying test keeps it
  // from killing a second ghost meanwhile.
  if (!manager || !ghost || !manager->IsFlying(id)) return;
  if (ghostManager) ghostManager->BulletHitsGhost(*ghost);
  manager->AutoAimBulletDelete(*this);
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntAutoAimBullet)
