/*
 * Records what the lock-on area touches, as the parent object of each entering collider.
 * MultiBattleLockOnManager empties the list when a lock-on starts and reads it a few frames later;
 * nothing is removed here on leaving the area.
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

ENGINE_REGISTER_COMPONENT(MultiBattleLockOnCollider)

void MultiBattleLockOnCollider::OnTriggerEnter(engine::Collider& other) {
  engine::Transform* parent = other.gameObject()->transform()->parent();
  // A collider without a parent is skipped, and once 256 entries are held further ones are
  // dropped. Repeats of one parent are kept and use up places.
  if (!parent || hitObjectList.size() >= kHitLimit) return;
  hitObjectList.push_back(parent->gameObject());
  engine::Debug::Log("すり抜けた！：" + parent->gameObject()->name());
}
