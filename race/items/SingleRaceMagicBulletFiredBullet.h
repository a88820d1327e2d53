#pragma once
// One race wand shot ("PF_SingleRaceMagicBulletFiredBullet"): flies straight, lives 5 s,
// and on touching a computer-controlled racer casts BULLET on it and goes.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "race/items/SingleRaceMagicBulletManager.h"

class DealMagicEffectManager;

class SingleRaceMagicBulletFiredBullet : public engine::Component {
 public:
  static constexpr float EFFECTIVE_TIME = 5.0f;

  MultiBattleItemStatus multiBattleItemStatus = MultiBattleItemStatus::Stored(SingleRaceMagicBulletManager::kItemStatusRow);
  float speed = 0.0f;
  float bulletSize = 0.0f;
  engine::Vector3 wondPosition{};
  engine::Vector3 wondForward{0, 0, 1};
  float elapsedTimeSinceLaunch = 0.0f;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  engine::Ref<engine::GameObject> rendererObject;

  void Fields(engine::Archive& ar) override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void Init(engine::Vector3 wandPosition, engine::Vector3 wandForward);
  void SetMultiBattleItemStatus();
};
