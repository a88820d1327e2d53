/*
 * Draws a random item for whoever touches an item box. Fields resolves three weighted tables from
 * the master data, and Start finds the player's components. OnTriggerEnter chooses by scene type:
 * single-player tries the player and then the computer racers, multiplayer only the object with
 * the player's broom. Each check draws through rotItem from the table of the current difficulty
 * and stores the result on the holder, unless an item is already held.
 */
#include "race/items/ItemLotService.h"

#include <array>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "core/state/InputManager.h"
#include "core/types/EnumExtensions.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPool.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "flight/effects/BuffEffectManager.h"
#include "flight/magic/PlayerMagicManager.h"
#include "flight/move/MagicBroomMove.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(ItemLotService)

using namespace engine;
using ITEM = ItemLot::ITEM;

namespace {

// The row of a situation name from the master data; an empty row (weights 0) with an error
// when the name is unknown, so a draw from it gives the mushroom and says why.
ItemLot LotRow(const std::string& situation) {
  if (const ItemLot* row = MasterData::Instance().FindItemLot(situation)) return *row;
  Debug::LogError("ItemLotService: no ItemLot row \"" + situation + "\"");
  return ItemLot(situation);
}

std::string ItemName(int item) { return EnumName(static_cast<ITEM>(item)); }

}  // namespace

void ItemLotService::Fields(Archive& ar) {
  ar("itemLot1st", lotName1st_);
  ar("itemLot1stHard", lotNameHard_);
  ar("itemLot1stVeryHard", lotNameVeryHard_);
  // The row names are known only once they have been read, so the tables are looked up here and
  // not when writing.
  if (ar.reading()) ResolveLots();
}

void ItemLotService::ResolveLots() {
  itemLot1st = LotRow(lotName1st_);
  itemLot1stHard = LotRow(lotNameHard_);
  itemLot1stVeryHard = LotRow(lotNameVeryHard_);
}

void ItemLotService::Start() {
  magicBroomMove = FindObjectOfType<MagicBroomMove>();
  playerMagicManager = FindObjectOfType<PlayerMagicManager>();
  race_ = FindObjectOfType<SingleRaceSceneManager>();
}

SingleRaceSceneManager* ItemLotService::Race() {
  // The search is repeated when Start found no manager or the one held has gone.
  if (!race_) race_ = FindObjectOfType<SingleRaceSceneManager>();
  return race_.get();
}

const ItemLot& ItemLotService::GetCurrentRankLot() const {
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Missing save data counts as difficulty 0, and any value other than 1 or 2 uses the base table.
  const int difficulty = save ? static_cast<int>(save->GetDifficulty()) : 0;
  if (difficulty == 1) return itemLot1stHard;
  if (difficulty == 2) return itemLot1stVeryHard;
  return itemLot1st;
}

// A weighted draw: r falls between 1 and the total, and the first column whose running sum reaches
// r wins. With weights 50, 30, 20 and a total of 100, r = 65 passes 50 and stops at 80, giving 2.
// The result is the 1-based column number, used as the ITEM value.
int ItemLotService::rotItem(const ItemLot& lot, bool isPlayer) const {
  std::array<std::int32_t, 3> weights{};  // the first three columns, missing ones 0
  for (size_t i = 0; i < weights.size() && i < lot.columnArray.size(); ++i) weights[i] = lot.columnArray[i];
  // Held in 64 bits so that adding a weight cannot overflow; the cap at INT32_MAX - 1 leaves room
  // for the exclusive upper bound of the draw.
  long long total = lot.lotTotal;
  if (isPlayer) {
    BroomSettingStatusManager* set = GameInstance::BroomSettingStatusManager();
    if (set && set->IsEquippedSpecificAccessory(kLongDashAccessory)) {
      // The total must grow before the weight is doubled, or it would grow by twice as much.
      // Weights 50, 30, 20 out of 100 become 50, 30, 40 out of 120, raising the third item's
      // chance from 20 to about 33 percent.
      total += weights[2];
      weights[2] *= 2;
    }
  }
  // r from 1 to T inclusive; a total of 0 or less leaves r at 1.
  const long long r = total >= 1 ? Random::Range(1, static_cast<int>(std::min<long long>(total, INT32_MAX - 1)) + 1) : 1;
  long long sum = 0;
  for (int i = 0; i < 3; ++i) {
    sum += weights[static_cast<size_t>(i)];
    if (r <= sum) return i + 1;
  }
  // Reached when the three weights add up to less than r: weights 50, 30, 10 with a total of 100
  // and r = 95 end here, as does an empty row.
  Debug::LogError("アイテム抽選漏れ発生！ ItemLotをPullDataしたほうがいいかも。一旦キノコ付与");
  return static_cast<int>(ITEM::MUSHROOM_DASH);
}

// Back to its ring's pool at the end of the frame (destroyed when it came from none).
void ItemLotService::DestroyThis() { ObjectPool::Release(gameObject()); }

void ItemLotService::OnTriggerEnter(Collider& other) {
  GameObject* otherObject = other.gameObject();
  if (Debug::Enabled())  // the line is built only when someone reads it
    Debug::Log("ItemLotService Trigger Enter = " + (otherObject ? otherObject->name() : std::string()));
  // A box already taken this frame goes at the end of it; a second contact must not draw again.
  if (!otherObject || gameObject()->IsDestroyRequested()) return;
  // Without the player's broom nothing is drawn, not even for computer racers.
  if (!magicBroomMove) return;
  GameManager* gm = GameInstance::GameManager();
  if (!gm) return;
  const ISMS_SceneType scene = gm->currentMasterSceneType;
  if (EnumExtensions::Equals(scene, ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, true)) {
    PlayerCheck(otherObject);
    RacerCheck(otherObject);
  } else if (EnumExtensions::Equals(scene, ISMS_SceneType::MS_MultiPlayer_Gameplay_ja_JP, true)) {
    MultiPlayerCheck(otherObject);
  }
}

void ItemLotService::PlayerCheck(GameObject* other) {
  // The touching object must be the very one that carries the magic manager; a collider on a child
  // object does not count.
  if (!playerMagicManager || playerMagicManager->gameObject() != other) return;
  // A player who already holds an item keeps it, yet the box is still used up at the end of this
  // method.
  if (!playerMagicManager->isIhaveItem) {
    const int item = rotItem(GetCurrentRankLot(), true);
    playerMagicManager->isIhaveItem = true;
    playerMagicManager->hasItemID = item;
    if (AudioManager* audio = GameInstance::AudioManager())
      audio->PlaySE_2D(AudioContainerType::MasterScene, MS_InGame_AC_Enum::SE_1PRace_ItemGet, kItemGetVolume);
    if (InputManager* input = GameInstance::InputManager())
      input->ControllerHapticOneShot(BaseInputGetter::HapticHand::Both, BaseInputGetter::ShotHapticPreset::High,
                                     kItemGetVibrationTime);
    if (Debug::Enabled()) Debug::Log("<color=green>抽選結果：" + ItemName(item) + "</color>");
  }
  GameManager* gm = GameInstance::GameManager();
  // The effect is left out on the OculusQuest device; a missing game manager counts as another
  // device.
  if (!gm || gm->currentHMDDevice != HMDDeivceType::OculusQuest) {
    SingleRaceSceneManager* race = Race();
    // Entry 0 of the scene's array is taken as the player's. The cast gives null for an entry of
    // another type, which leads to the search on the player's object.
    BuffEffectManager* effects = nullptr;
    if (race && !race->buffEffectManagerArray.empty())
      effects = dynamic_cast<BuffEffectManager*>(race->buffEffectManagerArray[0].get());
    // Without the scene's entry, the look on the player's own effect manager.
    if (!effects) effects = playerMagicManager->gameObject()->GetComponentInChildren<BuffEffectManager>();
    if (effects) effects->PlayerItemGetEffectActive();
    else Debug::LogWarning("ItemLotService: the player's buff-effect manager is missing; no item-get effect");
  }
  DestroyThis();
}

void ItemLotService::RacerCheck(GameObject* other) {
  // PlayerCheck runs just before on the same contact and may have given the box up already.
  if (gameObject()->IsDestroyRequested()) return;
  SingleRaceSceneManager* race = Race();
  if (!race) return;
  for (const Ref<SingleRaceCPU>& racer : race->CurrentRaceNPCList) {
    if (!racer || racer->gameObject() != other) continue;
    if (!racer->hasItem) {
      const int item = rotItem(GetCurrentRankLot(), false);
      racer->hasItem = true;
      racer->hasItemID = item;
      if (Debug::Enabled()) Debug::Log("<color=green>NPC抽選結果：" + ItemName(item) + "</color>");
    }
    // The box goes even if this racer already held an item and nothing was drawn.
    DestroyThis();
    return;
  }
}

void ItemLotService::MultiPlayerCheck(GameObject* other) {
  // Here the match is on the broom's object, where PlayerCheck compares with the magic manager's.
  if (!magicBroomMove || magicBroomMove->gameObject() != other) return;
  // A player holding an item leaves with nothing changed. This method does not release the box
  // itself, unlike the two single-player checks.
  if (!playerMagicManager || playerMagicManager->isIhaveItem) return;
  const int item = rotItem(GetCurrentRankLot(), true);
  playerMagicManager->isIhaveItem = true;
  playerMagicManager->hasItemID = item;
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, MS_InGame_AC_Enum::SE_1PRace_ItemGet, kItemGetVolume);
  if (Debug::Enabled()) Debug::Log("<color=green>抽選結果：" + ItemName(item) + "</color>");
}
