/*
 * Turns console numbers and button presses into edits of the save, through a manager looked up on
 * each call. The setters for owned items and cleared stages write their whole range of ids, so a
 * smaller number takes away what a larger one gave. Currency is changed by a difference instead,
 * and its text in the room is refreshed if the panel exists. Equipped parts are held by a separate
 * manager, so the two resets of owned items update it as well as the save.
 */
#include "debug/console/MyRoomOptions.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "engine/Find.h"
#include "engine/Random.h"
#include "room/quib/PlayerInfoQuibPart.h"
#include "room/shop/ShopManager.h"

namespace {

using Tutorial = SaveDataManager::MyRoomTutorial;
constexpr int kPartners = 7;  // the cup-race partners' character keys, 1 to 7

SaveDataManager& Save() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) throw std::runtime_error("no SaveDataManager");
  return *save;
}

// Searched for in the loaded scenes, and throws rather than return null, so callers can use the
// result without a test.
BroomSettingStatusManager& Brooms() {
  auto* brooms = engine::FindObjectOfType<BroomSettingStatusManager>(true);
  if (!brooms) throw std::runtime_error("no BroomSettingStatusManager in the loaded scenes");
  return *brooms;
}

// May be null, unlike the helpers above: the currency options still work without the panel, so
// callers test it.
PlayerInfoQuibPart* CurrencyPanel() { return engine::FindObjectOfType<PlayerInfoQuibPart>(true); }

// Both ends are included, and nothing happens when `from` is above `to`. `done` chooses between
// clearing and resetting a step.
void SetTutorialSteps(int from, int to, bool done) {
  for (int step = from; step <= to; ++step) {
    const auto t = static_cast<Tutorial>(step);
    done ? Save().ClearMyRoomTutorial(t) : Save().ResetMyRoomTutorial(t);
  }
}

void SetPartners(bool joined) {
  for (int key = 1; key <= kPartners; ++key) Save().SetPartnersJoinedInLumethCup(key, joined);
}

}  // namespace

std::vector<engine::ConsoleOption> MyRoomOptions::Options() {
  // Getter and setter share one name; the two member-pointer types pick the right overload. The
  // console passes doubles, and the cast cuts a fraction off, so 12.9 arrives as 12.
  auto intValue = [this](const char* name, int sort, std::optional<double> min, std::optional<double> max,
                         int (MyRoomOptions::*get)(), void (MyRoomOptions::*set)(int)) {
    return Value(Category, name, Kind::Int, [this, get] { return static_cast<double>((this->*get)()); },
                 [this, set](double v) { (this->*set)(static_cast<int>(v)); }, {.min = min, .max = max, .sortOrder = sort});
  };
  return {
      intValue("オンポ数の変更", 0, 0, 99999, &MyRoomOptions::OmbrahavenPoint, &MyRoomOptions::OmbrahavenPoint),
      intValue("魔石数の変更", 1, 0, 99999, &MyRoomOptions::MagicStone, &MyRoomOptions::MagicStone),
      Button(Category, "所持ホウキの初期化", [this] { InitHavedBroom(); }, 2),
      Button(Category, "所持アクセサリの初期化", [this] { InitHavedAccessory(); }, 3),
      intValue("所持ホウキ数の変更", 4, 1, MaxOfBroom, &MyRoomOptions::HaveBroomCount, &MyRoomOptions::HaveBroomCount),
      intValue("所持アクセ数の変更", 5, 1, MaxOfAccessory, &MyRoomOptions::HaveAccessoryCount,
               &MyRoomOptions::HaveAccessoryCount),
      Button(Category, "ステージクリア回数のリセット", [this] { ResetStageClearCount(); }, 6),
      intValue("該当ステージまでクリア", 7, std::nullopt, std::nullopt, &MyRoomOptions::ClearStage, &MyRoomOptions::ClearStage),
      Value(Category, "ショップアイテムの購入", Kind::Int, [this] { return static_cast<double>(PurchaseShopItem()); },
            [this](double v) { PurchaseShopItem(static_cast<int>(v)); }, {.min = 0, .max = 9999, .sortOrder = 8}),
      Button(Category, "マイルーム Tutorial 初期化", [this] { ResetMyRoomTutorial(); }, 9),
      Button(Category, "マイルーム Tutorial(動画以外) 初期化", [this] { ResetMyRoomFocusIconTutorial(); }, 10),
      Button(Category, "マイルーム Tutorial をクリア済にする", [this] { ClearMyRoomTutorial(); }, 11),
      Button(Category, "パートナーLVUPによるチケット付与", [this] { AddPartnerLevelUpGift(); }, 12),
      Button(Category, "ルメスカップ参加状態 初期化", [this] { ResetPartnersJoinedInLumethCup(); }, 13),
      Button(Category, "ルメスカップ参加状態 クリア済にする", [this] { ClearPartnersJoinedInLumethCup(); }, 14),
      Value(Category, "ルメスカップ1人除く", Kind::Int,
            [this] { return static_cast<double>(ClearPartnersJoinedInLumethCupExcludeOne()); },
            [this](double v) { ClearPartnersJoinedInLumethCupExcludeOne(static_cast<int>(v)); }, {.sortOrder = 15}),
  };
}

// GetCurrency holds these points at index 0 and the magic stones at index 1.
int MyRoomOptions::OmbrahavenPoint() { return Save().GetCurrency()[0]; }
void MyRoomOptions::OmbrahavenPoint(int amount) {
  // The save takes a change, not a total: with 300 held, asking for 1000 adds 700 and asking for
  // 100 adds -200. The panel text is then read back from the save, so it shows what was really
  // stored.
  Save().AddOmbrahavenPoint(amount - OmbrahavenPoint());
  if (PlayerInfoQuibPart* panel = CurrencyPanel()) panel->SetOmbrahavenPointText(OmbrahavenPoint());
}
int MyRoomOptions::MagicStone() { return Save().GetCurrency()[1]; }
void MyRoomOptions::MagicStone(int amount) {
  // A difference again: 50 held and 20 asked for adds -30.
  Save().AddMagicStone(amount - MagicStone());
  if (PlayerInfoQuibPart* panel = CurrencyPanel()) panel->SetMagicStoneText(MagicStone());
}

void MyRoomOptions::InitHavedBroom() {
  // Fetched before the first write: if it is missing, the exception leaves the save as it was.
  BroomSettingStatusManager& brooms = Brooms();
  Save().SetBroomStatus(1, SaveDataManager::StatusHave);
  for (int id = 2; id < SaveDataManager::MaxOfBroomCount; ++id) Save().SetBroomStatus(id, SaveDataManager::StatusLock);
  // The first slot is the broom and the five after it are accessories, with 0 for an empty one.
  // Broom 1 is the one left owned above, so the equipped broom matches the save.
  brooms.SetEquipedID({1, 0, 0, 0, 0, 0});
}

void MyRoomOptions::InitHavedAccessory() {
  BroomSettingStatusManager& brooms = Brooms();
  for (int id = 0; id < SaveDataManager::MaxOfAccessoryCount; ++id)
    Save().SetAccessoryStatus(id, SaveDataManager::StatusLock);
  std::vector<std::uint8_t> equipped = brooms.GetEquipedID();
  // Brings the list to six entries, so that begin() + 1 is valid even if it came back empty. {3,
  // 7, 9} becomes {3, 7, 9, 0, 0, 0} and then {3, 0, 0, 0, 0, 0}: the broom stays and the
  // accessories come off.
  equipped.resize(6, 0);
  std::fill(equipped.begin() + 1, equipped.end(), std::uint8_t{0});
  brooms.SetEquipedID(equipped);
}

int MyRoomOptions::HaveBroomCount() {
  return static_cast<int>(Save().GetBroomIDs(SaveDataManager::StatusHave).size());
}
// Ownership is rebuilt from id 1 upward, whichever brooms were held before. For 3, all are locked
// and then 1 to 3 are given; 0 is raised to 1, so one broom remains owned.
void MyRoomOptions::HaveBroomCount(int n) {
  n = std::clamp(n, 1, MaxOfBroom);
  for (int id = 1; id <= MaxOfBroom; ++id) Save().SetBroomStatus(id, SaveDataManager::StatusLock);
  for (int id = 1; id <= n; ++id) Save().SetBroomStatus(id, SaveDataManager::StatusHave);
}
int MyRoomOptions::HaveAccessoryCount() {
  return static_cast<int>(Save().GetAccessoryIDs(SaveDataManager::StatusHave).size());
}
// The same lock-then-give order as for brooms: giving first would let the lock pass undo it.
void MyRoomOptions::HaveAccessoryCount(int n) {
  n = std::clamp(n, 1, MaxOfAccessory);
  for (int id = 1; id <= MaxOfAccessory; ++id) Save().SetAccessoryStatus(id, SaveDataManager::StatusLock);
  for (int id = 1; id <= n; ++id) Save().SetAccessoryStatus(id, SaveDataManager::StatusHave);
}

void MyRoomOptions::ResetStageClearCount() { Save().ResetStageClearCount(); }
int MyRoomOptions::ClearStage() { return Save().MaxClearStageNumber(); }
// The two loops split the stages between them, so each is touched once. For 3, stages 4 and up go
// back to a count of 0 and stages 1 to 3 go through the first-clear call; 0 leaves no stage
// cleared.
void MyRoomOptions::ClearStage(int n) {
  n = std::clamp(n, 0, MaxOfStage);
  for (int stage = n + 1; stage <= MaxOfStage; ++stage) Save().SetStageClearCount(stage, 0);
  for (int stage = 1; stage <= n; ++stage) Save().AddStageClearCount_checkThatIsFirstTime(stage);
}

// Goes through the shop's own purchase method, so it needs a scene with a ShopManager loaded. The
// id is passed on unchecked.
void MyRoomOptions::PurchaseShopItem(int shopId) {
  auto* shop = engine::FindObjectOfType<ShopManager>(true);
  if (!shop) throw std::runtime_error("no ShopManager in the loaded scenes");
  shop->PurchaseByOmbrahavenPoint(shopId);
}

// Count stands one past the last step, hence the - 1 for an inclusive end.
void MyRoomOptions::ResetMyRoomTutorial() { SetTutorialSteps(0, static_cast<int>(Tutorial::Count) - 1, false); }
void MyRoomOptions::ResetMyRoomFocusIconTutorial() {
  // Starts at the first focus step, so the steps before it keep their state.
  SetTutorialSteps(static_cast<int>(Tutorial::FocusSinglePlayStagePin), static_cast<int>(Tutorial::Count) - 1, false);
}
void MyRoomOptions::ClearMyRoomTutorial() { SetTutorialSteps(0, static_cast<int>(Tutorial::Count) - 1, true); }

void MyRoomOptions::AddPartnerLevelUpGift() {
  auto notice = std::make_shared<SaveDataManager::GameData_v1_2_0::AddMagicStoneData>();
  // The upper end is exclusive, so the + 1 lets partner 7 be drawn.
  notice->partnerId = engine::Random::Range(1, kPartners + 1);
  notice->partnerLevel = 10;
  notice->addNum = 10;
  // Stored before the room is loaded again, so the notice is already in the save when the room
  // starts. Without a GameManager it stays stored and no reload follows.
  Save().SetAddMagicStoneData(notice);
  if (GameManager* gm = GameInstance::GameManager()) gm->MyRoomSceneLoad(true);
}

void MyRoomOptions::ResetPartnersJoinedInLumethCup() { SetPartners(false); }
void MyRoomOptions::ClearPartnersJoinedInLumethCup() { SetPartners(true); }
void MyRoomOptions::ClearPartnersJoinedInLumethCupExcludeOne(int n) {
  SetPartners(true);
  // Takes one partner back out after all have joined. The clamp means some partner is always left
  // out: 0 picks partner 1 and 9 picks partner 7.
  Save().SetPartnersJoinedInLumethCup(std::clamp(n, 1, kPartners), false);
}
