/*
 * Moves a bullet in a straight line each frame until it meets a ghost or its time runs out.
 * Nothing happens before init, and both endings go through DestroySelf.
 */
#include "story/tutorial/TutorialBulletManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "story/tutorial/TutorialGhostManager.h"

ENGINE_REGISTER_COMPONENT(TutorialBulletManager)

void TutorialBulletManager::Fields(engine::Archive& ar) { ar("bulletSpeedPerSeconds", bulletSpeedPerSeconds); }

void TutorialBulletManager::init(float x, float y, float z) {
  bulletDirection = engine::Vector3{x, y, z}.normalized();
  elapsedTime = 0.0f;
  isInit = true;
}

void TutorialBulletManager::DestroySelf() {
  // Cleared first, so a further trigger or update arriving before the object is gone cannot defeat
  // a second ghost.
  isInit = false;
  engine::Object::Destroy(gameObject());
}

void TutorialBulletManager::Update() {
  if (!isInit) return;
  const float dt = engine::Time::deltaTime();
  // Scaled by frame time: 30 units per second at 0.02 s moves 0.6 units.
  transform()->SetPosition(transform()->position() + bulletDirection * (bulletSpeedPerSeconds * dt));
  elapsedTime += dt;
  if (elapsedTime > kLifeSeconds) DestroySelf();
}

void TutorialBulletManager::OnTriggerEnter(engine::Collider& other) {
  if (!isInit) return;
  auto* ghost = other.gameObject()->GetComponent<TutorialGhostManager>();
  // Colliders without a ghost component on their own object are ignored, and the bullet flies on
  // through them.
  if (!ghost) return;
  ghost->DefeatGhost();
  DestroySelf();
}
