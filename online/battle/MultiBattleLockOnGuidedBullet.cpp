/*
 * Flies one bullet in a straight line to a fixed point. Init stores the start, the goal and the
 * speed, Fire places the bullet and lets Update move it, so Init has to come first. The goal is a
 * copied position, so a target that moves on is not followed.
 */
#include <algorithm>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/FilledImage.h"
#include "engine/render/Renderer.h"
#include "online/battle/BattleWire.h"
#include "online/battle/EnemyCollider.h"
#include "core/masterdata/MultiBattleItemStatus.h"
#include "online/battle/MultiBattleLockOnCollider.h"
#include "online/battle/MultiBattleLockOnGuidedBullet.h"
#include "online/battle/MultiBattleLockOnGuidedBulletManager.h"
#include "online/battle/MultiBattleLockOnManager.h"
#include "online/battle/MultiBattleLockOnMarker.h"

ENGINE_REGISTER_COMPONENT(MultiBattleLockOnGuidedBullet)

void MultiBattleLockOnGuidedBullet::Fields(engine::Archive& ar) { multiBattleItemStatus.Fields(ar); }

void MultiBattleLockOnGuidedBullet::Init(engine::Vector3 playerPos, engine::Vector3 targetPos) {
  playerPosition = playerPos;
  targetPosition = targetPos;
  bulletVelocity = multiBattleItemStatus.BulletVelocity;
}

void MultiBattleLockOnGuidedBullet::Fire() {
  transform()->SetPosition(playerPosition);
  isFire = true;
}

void MultiBattleLockOnGuidedBullet::Update() {
  if (!isFire) return;
  const engine::Vector3 at = transform()->position();
  const engine::Vector3 to = targetPosition - at;
  const float d = to.magnitude();
  // At the goal there is no direction left to look along and the division by d below would fail,
  // so the bullet rests there, still active.
  if (d < 1e-5f) return;
  transform()->SetRotation(engine::Quaternion::LookRotation(to, engine::Vector3::up()));
  const float step = bulletVelocity * engine::Time::deltaTime();
  // The last step is cut short to avoid overshooting: at speed 10 and 0.02 s the step is 0.2, so
  // with 0.1 left it lands on the goal, and with 2 left it covers a tenth of the way.
  transform()->SetPosition(step >= d ? targetPosition : at + to * (step / d));
}

void MultiBattleLockOnGuidedBullet::OnTriggerEnter(engine::Collider& other) {
  auto* ghost = other.gameObject()->GetComponent<EnemyCollider>();
  if (ghost && ghost->StopsShots()) gameObject()->SetActive(false);
}
