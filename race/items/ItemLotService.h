#pragma once
// An item box ("PF_SingleRaceItemCube"). A racer who flies into it while holding no item
// draws one of the three box items by the weights of the saved difficulty; the box is taken
// in any case (single-player) and its ring makes a new one later. The player's accessory 8
// doubles the long dash's weight for the player only.
//
// Scene contract: the box's trigger collider is on the box object; the player's collider is
// on the object carrying PlayerMagicManager, a racer's on the racer's object.
#include <string>

#include "core/masterdata/ItemLot.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

class PlayerMagicManager;
class MagicBroomMove;
class SingleRaceSceneManager;

class ItemLotService : public engine::Component {
 public:
  static constexpr int kLongDashAccessory = 8;
  static constexpr float kItemGetVolume = 0.5f;
  static constexpr float kItemGetVibrationTime = 0.05f;

  // A computer-controlled racer is heading for this box (set by the racer through the box
  // ring, cleared on a new box).
  bool isTargetedByCPU = false;
  engine::Ref<PlayerMagicManager> playerMagicManager;
  engine::Ref<MagicBroomMove> magicBroomMove;
  // The lot rows of the normal, hard and very hard difficulty. Stored as the rows' situation
  // names ("1st", "1st_Hard", "1st_VeryHard") and resolved against the master data; tests
  // may set the rows directly.
  ItemLot itemLot1st;
  ItemLot itemLot1stHard;
  ItemLot itemLot1stVeryHard;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // The lot row of the saved difficulty: 1 hard, 2 very hard, anything else normal.
  const ItemLot& GetCurrentRankLot() const;
  // The drawn item (ItemLot::ITEM value 1 to 3) for a player or a computer-controlled racer.
  int rotItem(const ItemLot& lot, bool isPlayer) const;
  void DestroyThis();

 private:
  void PlayerCheck(engine::GameObject* other);
  void RacerCheck(engine::GameObject* other);
  void MultiPlayerCheck(engine::GameObject* other);
  void ResolveLots();
  // The race scene, found once (boxes are touched often, the scene is large).
  SingleRaceSceneManager* Race();
  engine::Ref<SingleRaceSceneManager> race_;
  std::string lotName1st_ = "1st";
  std::string lotNameHard_ = "1st_Hard";
  std::string lotNameVeryHard_ = "1st_VeryHard";
};
