/*
 * Turns trigger presses into practice bullets at a limited rate. Init must run before Update does
 * anything, and CanFire must follow it before a shot is possible. Update then counts the
 * cool-down, checks the locks and the trigger, and calls FireBullet, which places the bullet at
 * the wand and hands it its direction.
 */
#include "story/tutorial/TutorialBulletFireManager.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "flight/rig/PlayerHandStateChanger.h"
#include "core/state/InputManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "story/tutorial/TutorialBulletManager.h"

ENGINE_REGISTER_COMPONENT(TutorialBulletFireManager)

void TutorialBulletFireManager::Fields(engine::Archive& ar) {
  ar("bulletTemplate", bulletTemplate);
  ar("playerCane", playerCane);
  ar("bulletCooltime", bulletCooltime);
  ar("isLockBullet", isLockBullet);
}

void TutorialBulletFireManager::Init() {
  // The lesson scenes load after the wand went into the hand, so a scene may leave the wand
  // to the rig: the tip of the wand the player's hand holds.
  if (!playerCane)
    if (GameManager* gm = GameInstance::GameManager())
      if (auto* hands = dynamic_cast<PlayerHandStateChanger*>(gm->playerHandStateChanger.get()))
        playerCane = engine::Ref<engine::Transform>(hands->PlayerHand_GripWand_TipTransform());
  // Clears the permission, so a CanFire call made before Init is lost.
  isCanFire = false;
  isInit = true;
}

void TutorialBulletFireManager::Update() {
  if (!isInit) return;
  if (!isCoolTimeEnd) {
    elapsedTime += engine::Time::deltaTime();
    // The frame that ends the wait still returns, so the next one is the earliest to fire. With a
    // cool-down of 1 s and frames of 0.25 s, the fourth only equals the limit, the fifth ends the
    // wait and the sixth can shoot.
    if (elapsedTime > bulletCooltime) isCoolTimeEnd = true;
    return;
  }
  const InputManager* input = GameInstance::InputManager();
  // Tested after the cool-down, which therefore runs on while firing is locked; a press during it
  // is not remembered.
  if (isLockBullet || !input || !input->dominantTriggerDown || !isCanFire) return;
  FireBullet();
  // The wait restarts even when FireBullet failed, which limits its error line to one per
  // cool-down.
  isCoolTimeEnd = false;
  elapsedTime = 0.0f;
}

void TutorialBulletFireManager::FireBullet() {
  const engine::Prefab* prefab = bulletTemplate.get();
  engine::Transform* cane = playerCane.get();
  if (!prefab || !cane) {
    engine::Debug::LogError("TutorialBulletFireManager: no bullet template or wand to fire from");
    return;
  }
  engine::GameObject* bullet = engine::Instantiate(*prefab, cane->position(), cane->rotation());
  auto* flight = bullet->GetComponent<TutorialBulletManager>();
  if (!flight) {
    engine::Debug::LogError("TutorialBulletFireManager: the bullet template \"" + bulletTemplate.path +
                            "\" has no TutorialBulletManager");
    // Without that component nothing here would move the bullet or end it, so it is removed at
    // once.
    engine::Object::Destroy(bullet);
    return;
  }
  const engine::Vector3 d = cane->forward().normalized();
  flight->init(d.x, d.y, d.z);
}
