/*
 * Runs the wand's reload timer and spawns a shot once the trigger flag is set, the reload is done
 * and the magic gauge agrees. Init has to supply the gauge and find the wand, since no shot leaves
 * without them. A spawned shot gets the wand's position and direction once and then moves by
 * itself. The trigger flag is read here but not written.
 */
#include "race/items/SingleRaceMagicBulletManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "flight/magic/MagicGageManager.h"
#include "race/items/SingleRaceMagicBulletFiredBullet.h"

ENGINE_REGISTER_COMPONENT(SingleRaceMagicBulletManager)

using namespace engine;

void SingleRaceMagicBulletManager::Fields(Archive& ar) {
  ar("TimeToCompleteReloadNum", multiBattleItemStatus.TimeToCompleteReloadNum);
  ar("BulletVelocity", multiBattleItemStatus.BulletVelocity);
  ar("BulletSize", multiBattleItemStatus.BulletSize);
}

void SingleRaceMagicBulletManager::Init(GameObject* playerObject, MagicGageManager* gage) {
  player = playerObject;
  magicGageManager = gage;
  // Replaces the 0.5 s default with the row's value, which Fields may have changed.
  timeToCompleteReloadNum = multiBattleItemStatus.TimeToCompleteReloadNum;
  wand = GameObject::Find(kWandName);
  if (!wand) Debug::LogWarning(std::string("SingleRaceMagicBulletManager: no \"") + kWandName + "\"");
}

void SingleRaceMagicBulletManager::SetMultiBattleItemStatus() {
  timeToCompleteReloadNum = multiBattleItemStatus.TimeToCompleteReloadNum;
}

void SingleRaceMagicBulletManager::RaceEnd() { isRaceEnd = true; }

void SingleRaceMagicBulletManager::Update() {
  if (!isReadyToFire) {
    // Tested before this frame's time is added: with a 0.5 s reload and 0.25 s frames, the third
    // Update after a shot sets the flag. The first shot waits for a full reload too.
    if (elapseTimeSinceFireBullet >= timeToCompleteReloadNum) isReadyToFire = true;
    elapseTimeSinceFireBullet += Time::deltaTime();
  }
  // The gauge is asked last, so castBulletCheck runs only when a shot is otherwise due; keep it
  // last in case the check spends gauge.
  if (isInputMagicBulletTrigger && isReadyToFire && magicGageManager && magicGageManager->castBulletCheck()) {
    // The reload restarts before the spawn, so a failed BulletFiring is retried, and logged, once
    // per reload and not on each frame.
    isReadyToFire = false;
    elapseTimeSinceFireBullet = 0.0f;
    BulletFiring();
  }
}

void SingleRaceMagicBulletManager::BulletFiring() {
  const Prefab* shot = Prefab::Load(kBulletTemplatePath);
  if (!shot) {
    Debug::LogError(std::string("SingleRaceMagicBulletManager: no shot template ") + kBulletTemplatePath);
    return;
  }
  if (!wand) {
    Debug::LogWarning("SingleRaceMagicBulletManager: no wand to fire from");
    return;
  }
  const Vector3 at = wand->transform()->position();
  GameObject* go = Instantiate(*shot, at, Quaternion::identity());
  if (auto* bullet = go->GetComponent<SingleRaceMagicBulletFiredBullet>()) bullet->Init(at, wand->transform()->forward());
}

void SingleRaceMagicBulletManager::GetChildren(GameObject* obj, std::vector<GameObject*>& out) {
  if (!obj) return;
  for (Transform* child : obj->transform()->children()) {
    out.push_back(child->gameObject());
    GetChildren(child->gameObject(), out);
  }
}

// Returns the first match in depth-first order; obj itself is not compared, and a null obj gives
// null.
GameObject* SingleRaceMagicBulletManager::GetObjectInAllChildren(GameObject* obj, std::string_view name) {
  std::vector<GameObject*> all;
  GetChildren(obj, all);
  for (GameObject* g : all)
    if (g->name() == name) return g;
  return nullptr;
}
