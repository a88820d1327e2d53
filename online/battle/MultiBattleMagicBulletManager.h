#pragma once
// The wand shot of the online battle: while the trigger is held, the wand has reloaded and the
// gauge pays, the wand's pose is recorded and the shot handed to the player object, which asks
// the master for the bullet.
#include "engine/Component.h"
#include "engine/Math.h"
#include "core/masterdata/MultiBattleItemStatus.h"

class MagicGageManager;

class MultiBattleMagicBulletManager : public engine::Component {
 public:
  static constexpr const char* kWandName = "SM_Wand";
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> wand;
  engine::Ref<MagicGageManager> magicGageManager;
  bool isInputMagicBulletTrigger = false;
  bool isReadyToFire = false;
  bool isFire = false;
  engine::Vector3 wondPosition{};
  engine::Vector3 wondForward{};
  float elapseTimeSinceFireBullet = 0;
  MultiBattleItemStatus multiBattleItemStatus{"MagicBullet"};
  float timeToCompleteReloadNum = 0.5f;

  void Fields(engine::Archive& ar) override;
  void Update() override;
  void Init(engine::GameObject* player, MagicGageManager* magicGageManager);
};
