/*
 * Launches a volley of guided bullets from one network call. OnNetworkCall checks the sender and
 * the arguments, then Init hands each target position to one of the bullets found among the child
 * objects. The isInit flag lets a volley start once per object.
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

ENGINE_REGISTER_COMPONENT(MultiBattleLockOnGuidedBulletManager)

void MultiBattleLockOnGuidedBulletManager::Init(engine::Vector3 playerPos, const std::vector<engine::Vector3>& targets) {
  if (isInit) return;
  isInit = true;
  multiBattleLockOnGuidedBulletList.clear();
  for (engine::Transform* child : transform()->children()) {
    if (auto* b = child->gameObject()->GetComponent<MultiBattleLockOnGuidedBullet>()) multiBattleLockOnGuidedBulletList.push_back(b);
    // Children all start hidden; those paired with a target are switched on again below.
    child->gameObject()->SetActive(false);
  }
  // Pairs by index and stops at the shorter list: three targets with two bullets leave the third
  // target without one.
  for (size_t i = 0; i < targets.size() && i < multiBattleLockOnGuidedBulletList.size(); ++i) {
    auto& b = multiBattleLockOnGuidedBulletList[i];
    if (!b) continue;
    b->Init(playerPos, targets[i]);
    b->gameObject()->SetActive(true);
    b->Fire();
  }
}

bool MultiBattleLockOnGuidedBulletManager::OnNetworkCall(std::string_view method, const std::vector<net::Value>& args,
                                                         const engine::NetworkCallInfo& info) {
  if (method != "Init") return false;
  auto* nv = GetComponent<engine::NetworkView>();
  // No more targets than the lock-on can take at once.
  const float rowLimit = MultiBattleItemStatus::Stored("LockOn").UpperLimitForLockOn;
  // Negative values become 0 before the cast, as a negative float has no valid size_t value. A row
  // of 2.9 gives 2, -1 gives 0 and 40 gives 16.
  const size_t limit = std::min(kMaxTargets, static_cast<size_t>(std::max(0.0f, std::trunc(rowLimit))));
  engine::Vector3 from{};
  std::vector<engine::Vector3> targets;
  // A refused call still returns true, since false is kept for other method names. It leaves
  // isInit unset, so a later valid call can fire.
  if (!nv || !battlewire::FromController(*nv, info) || !battlewire::Vector(args, 0, from) || !battlewire::Vectors(args, 1, limit, targets)) {
    battlewire::Refused("lock-on Init", info);
    return true;
  }
  Init(from, targets);
  return true;
}
