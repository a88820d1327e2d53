/*
 * Decides when a wand bullet may be fired. Update runs the reload clock, then needs the input, a
 * finished reload and the gauge's consent before it raises isFire and records the wand's pose.
 */
#include "online/battle/MultiBattleMagicBulletManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "flight/magic/MagicGageManager.h"

ENGINE_REGISTER_COMPONENT(MultiBattleMagicBulletManager)

void MultiBattleMagicBulletManager::Fields(engine::Archive& ar) { multiBattleItemStatus.Fields(ar); }

void MultiBattleMagicBulletManager::Init(engine::GameObject* playerObject, MagicGageManager* gage) {
  player = playerObject;
  magicGageManager = gage;
  timeToCompleteReloadNum = multiBattleItemStatus.TimeToCompleteReloadNum;
  wand = engine::GameObject::Find(kWandName);
  if (!wand) engine::Debug::LogWarning(std::string("MultiBattleMagicBulletManager: no \"") + kWandName + "\"");
}

void MultiBattleMagicBulletManager::Update() {
  if (!isReadyToFire) {
    // Tested before time is added: with a 1 s reload and 0.5 s frames, the third Update after a
    // shot is ready.
    if (elapseTimeSinceFireBullet >= timeToCompleteReloadNum) isReadyToFire = true;
    elapseTimeSinceFireBullet += engine::Time::deltaTime();
  }
  if (!isInputMagicBulletTrigger || !isReadyToFire || !magicGageManager) return;
  // Asked last; a refusal keeps the reload, so the next Update can try again.
  if (!magicGageManager->castBulletCheck()) return;
  isReadyToFire = false;
  isFire = true;
  if (wand) {
    wondPosition = wand->transform()->position();
    wondForward = wand->transform()->forward();
  }
  elapseTimeSinceFireBullet = 0;
}
