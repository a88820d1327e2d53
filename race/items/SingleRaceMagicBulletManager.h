#pragma once
// A wand shot of the race that flies straight from the wand and casts the BULLET magic on
// the first computer-controlled racer it touches. Reloads, and fires when asked and the
// magic gauge pays for it. No race step arms it.
#include <string_view>
#include <vector>

#include "core/masterdata/MultiBattleItemStatus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

class MagicGageManager;

class SingleRaceMagicBulletManager : public engine::Component {
 public:
  static constexpr const char* kWandName = "SM_Wand";
  static constexpr const char* kBulletTemplatePath = "templates/race/PF_SingleRaceMagicBulletFiredBullet";

  // The shared tuning row the race's wand shot reads (reload, speed and size).
  static constexpr const char* kItemStatusRow = "RaceBullet";

  MultiBattleItemStatus multiBattleItemStatus = MultiBattleItemStatus::Stored(kItemStatusRow);
  float timeToCompleteReloadNum = 0.5f;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> wand;
  engine::Ref<MagicGageManager> magicGageManager;
  bool isInputMagicBulletTrigger = false;
  bool isReadyToFire = false;
  float elapseTimeSinceFireBullet = 0.0f;
  bool isRaceEnd = false;

  void Fields(engine::Archive& ar) override;
  void Update() override;

  void Init(engine::GameObject* player, MagicGageManager* magicGageManager);
  void SetMultiBattleItemStatus();
  void RaceEnd();
  void BulletFiring();

  static engine::GameObject* GetObjectInAllChildren(engine::GameObject* obj, std::string_view name);
  static void GetChildren(engine::GameObject* obj, std::vector<engine::GameObject*>& out);
};
