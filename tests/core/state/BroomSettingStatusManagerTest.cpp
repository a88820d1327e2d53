/*
 * These tests start the broom set manager on a real SaveDataManager that writes to a temporary
 * folder, and check how six saved ids become speed, acceleration and handling. The first id is the
 * broom and the other five are accessory slots, where 0 means empty. Start stores the ids, wires
 * in the test rows and runs one frame, in which the manager checks the set, resets it if needed
 * and computes the figures. The output getters keep that result, while GetSpeedParameter computes
 * from the set as it is now.
 */
#include "core/state/BroomSettingStatusManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// The id is handed over as text; the manager later uses its number as the key.
BroomStatus Broom(int id, float speed, float acc, float handling) {
  BroomStatus b(std::to_string(id));
  b.defaultSpeed = speed;
  b.defaultAcceleration = acc;
  b.defaultControll = handling;
  b.slot = 5;
  return b;
}

// The three figures are percentages applied to the broom's own, and 0 leaves a figure alone. For
// acceleration a smaller result is better, so 10 turns 2.0 into 1.8.
AccessoryStatus Accessory(int id, float speed, float acc, float handling, int skill = 0) {
  AccessoryStatus a(std::to_string(id));
  a.defaultSpeed = speed;
  a.defaultAcceleration = acc;
  a.defaultControll = handling;
  a.skillId = skill;
  return a;
}

class BroomSetTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The process id keeps test processes that run at the same time out of each other's saves.
    dir_ = fs::temp_directory_path() / ("broomset_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Must be set before Start creates the save manager, or saves would go elsewhere.
    engine::Application::SetPersistentDataPath(dir_);
    brooms_ = {Broom(1, 100, 2.0f, 0.1f), Broom(2, 50, 3.0f, 0.2f), Broom(3, 80, 2.5f, 0.3f)};
    accessories_ = {Accessory(1, 10, 0, 0, 5), Accessory(2, 20, 0, 0), Accessory(3, 0, 10, 0, 6),
                    Accessory(4, 0, 0, 15)};
    // The skill table is stored by column, so each column needs one entry per row.
    skills_.Resize(2);
    skills_.id = {1, 2};
    skills_.skill_id = {5, 6};
    skills_.bulletType = {-1, 2};
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // Removed last, once the engine's objects that use it are torn down.
    fs::remove_all(dir_);
  }

  // The instance scene's save manager with `saved` as the equipped set, and the broom set
  // manager started on it.
  void Start(std::vector<std::uint8_t> saved) {
    // May be called more than once in a test: each call makes new objects, and save and set then
    // point to the newest.
    auto* saveGo = engine::GameObject::Create("SaveDataManager");
    save = saveGo->AddComponent<SaveDataManager>();
    save->Init();
    save->SetBroomAndAccessorySet__DEBUGMODE(saved);
    auto* go = engine::GameObject::Create("BroomSettingStatusManager");
    // Kept inactive so that the component does not start before its rows and save manager are
    // assigned.
    go->SetActive(false);
    set = go->AddComponent<BroomSettingStatusManager>();
    set->broomStatusArray.clear();
    // The manager gets pointers into the fixture's vectors. Add rows before Start, since growing a
    // vector afterwards could leave those pointers dangling.
    for (auto& b : brooms_) set->broomStatusArray.push_back(&b);
    for (auto& a : accessories_) set->accessoryStatusArray.push_back(&a);
    set->battleSkill = &skills_;
    set->savedData = save;
    go->SetActive(true);
    // Subscribed before the first frame, so the initial false is recorded as well as the later
    // true.
    set->IsLoaded().Subscribe([this](bool v) { loadedSeen.push_back(v); });
    RunFrames(1);
  }

  fs::path SaveFile() const { return dir_ / "data.bin"; }

  fs::path dir_;
  // These vectors own the rows that the manager points to, so they must outlive its use of them.
  std::vector<BroomStatus> brooms_;
  std::vector<AccessoryStatus> accessories_;
  BattleSkill skills_;
  SaveDataManager* save = nullptr;
  BroomSettingStatusManager* set = nullptr;
  std::vector<bool> loadedSeen;
};

}  // namespace

// With no accessories there is nothing to multiply, so the broom's own figures must come through
// unchanged.
TEST_F(BroomSetTest, ANewGameFliesExactlyOnBroomOne) {
  Start({1, 0, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(set->outputMaxSpeed(), 100.0f);
  EXPECT_FLOAT_EQ(set->outputAcceleration(), 2.0f);
  EXPECT_FLOAT_EQ(set->outputHandling(), 0.1f);
  EXPECT_TRUE(log.Contains("<color=lime>装備しているホウキとアクセサリのID番号のロードが完了しました</color>"));
  EXPECT_TRUE(log.Contains("ホウキ装備ステータスチェック完了"));
  EXPECT_TRUE(log.Contains("ホウキID 1"));
  EXPECT_TRUE(log.Contains("アクセサリID : 0:0:0:0:0"));
  EXPECT_TRUE(log.Contains("<color=lime>装備しているホウキとアクセサリからのステータス計算が完了しました</color>"));
  // The loaded flag: false first, then true; a late subscriber gets true at once.
  EXPECT_EQ(loadedSeen, (std::vector<bool>{false, true}));
  bool late = false;
  set->IsLoaded().Subscribe([&](bool v) { late = v; });
  EXPECT_TRUE(late);
}

// Each filled slot multiplies in turn: accessories 1 and 2 give 100 * 1.1 * 1.2 = 132, where
// adding the percentages would give 130. Slots are not checked for repeats, so accessory 1 twice
// gives 121.
TEST_F(BroomSetTest, AccessoriesMultiplyAndARepeatedOneAppliesTwice) {
  struct Case {
    std::vector<std::uint8_t> ids;
    float speed, acc, handling;
  } cases[] = {
      {{1, 1, 2, 0, 0, 0}, 100 * 1.1f * 1.2f, 2.0f, 0.1f},  // 132
      {{1, 3, 0, 0, 0, 0}, 100, 1.8f, 0.1f},                // acceleration improved by 10 %
      {{1, 4, 0, 0, 0, 0}, 100, 2.0f, 0.1f * 1.15f},        // speed 0: only the handling
      {{1, 1, 0, 1, 0, 0}, 100 * 1.1f * 1.1f, 2.0f, 0.1f},  // the same accessory twice
      {{2, 0, 0, 0, 0, 2}, 50 * 1.2f, 3.0f, 0.2f},
  };
  for (const auto& c : cases) {
    Start(c.ids);
    const auto values = set->GetSpeedParameter();
    EXPECT_NEAR(values[0], c.speed, 1e-4) << int(c.ids[1]);
    EXPECT_NEAR(values[1], c.acc, 1e-5);
    EXPECT_NEAR(values[2], c.handling, 1e-6);
    // Right after the start both routes must agree, as the set has not changed since.
    EXPECT_FLOAT_EQ(set->outputMaxSpeed(), values[0]);
  }
  EXPECT_TRUE(log.Contains("効果のある装備accessoryID : 1"));
}

// Valid broom ids run from 1 to 3 here and accessory ids from 0 to 4. The index in an accessory
// message counts from 0 after the broom, so the 5 in the third case is at index 1.
TEST_F(BroomSetTest, AnInvalidSavedSetIsResetAndSavedAtOnce) {
  struct Case {
    std::vector<std::uint8_t> saved;
    std::vector<std::string> errors;
  } cases[] = {
      {{0, 1, 0, 0, 0, 0},
       {"ホウキIDが不正,もしくは初回起動のためホウキIDを補正. broomStatusArray.Length:3, equipedBroomID:0"}},
      {{4, 0, 0, 0, 0, 0},
       {"ホウキIDが不正,もしくは初回起動のためホウキIDを補正. broomStatusArray.Length:3, equipedBroomID:4"}},
      // A bad accessory resets the whole set, the valid broom too; every bad slot is logged.
      {{2, 0, 5, 0, 9, 0},
       {"アクセサリIDが不正. accessoryStatusArray.Length:4, equipedAccessoryID[1]:5",
        "アクセサリIDが不正. accessoryStatusArray.Length:4, equipedAccessoryID[3]:9"}},
  };
  for (const auto& c : cases) {
    // Deleting the file and clearing the log make sure that what is found afterwards comes from
    // this case.
    fs::remove(SaveFile());
    log.Clear();
    Start(c.saved);
    for (const auto& e : c.errors) EXPECT_TRUE(log.Contains(e)) << e;
    EXPECT_TRUE(log.Contains("セーブデータ異常あり　リセットします"));
    EXPECT_TRUE(log.Contains("ホウキ装備ステータスリセット完了"));
    EXPECT_EQ(set->GetEquipedID(), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0}));
    // The reset must reach the save manager's own copy as well as the file and the equipped set.
    EXPECT_EQ(save->GetBroomAndAccessorySet__DEBUGMODE(), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(fs::exists(SaveFile()));
    EXPECT_FLOAT_EQ(set->outputMaxSpeed(), 100.0f);
  }
}

TEST_F(BroomSetTest, EquippedRowsAndQueries) {
  Start({3, 0, 0, 2, 0, 0});
  EXPECT_EQ(set->GetEquipedBroomStatus(), &brooms_[2]);
  // With false the list keeps its five positions, with null for an empty slot; with true only the
  // filled ones remain. The saved id at position 3 is therefore entry 2.
  const auto five = set->GetEquipedAccessoryStatusList(false);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five[0], nullptr);
  EXPECT_EQ(five[2], &accessories_[1]);
  EXPECT_EQ(five[4], nullptr);
  const auto filled = set->GetEquipedAccessoryStatusList(true);
  ASSERT_EQ(filled.size(), 1u);
  EXPECT_EQ(filled[0], &accessories_[1]);
  EXPECT_TRUE(set->IsEquippedSpecificAccessory(2));
  EXPECT_FALSE(set->IsEquippedSpecificAccessory(1));
  // 0 marks an empty slot, so it does not count as equipped although four slots hold it.
  EXPECT_FALSE(set->IsEquippedSpecificAccessory(0));
  EXPECT_EQ(set->GetEquipedAccessoryID(), (std::vector<std::uint8_t>{0, 0, 2, 0, 0}));
  EXPECT_EQ(set->broomStatusDict.size(), 3u);
  EXPECT_EQ(set->accessoryStatusDict.at(4), &accessories_[3]);
  ASSERT_EQ(set->battleSkillDict.size(), 2u);
  // The skill dictionary is keyed by skill_id, not by id: key 6 finds the second row.
  EXPECT_EQ(set->battleSkillDict.at(6).bulletType, 2);
}

TEST_F(BroomSetTest, SetEquipedIDSavesButDoesNotRecompute) {
  Start({1, 0, 0, 0, 0, 0});
  fs::remove(SaveFile());
  EXPECT_TRUE(set->SetEquipedID({2, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(fs::exists(SaveFile()));
  EXPECT_EQ(save->GetBroomAndAccessorySet__DEBUGMODE(), (std::vector<std::uint8_t>{2, 1, 0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(set->outputMaxSpeed(), 100.0f);  // unchanged until asked
  // Computed from the new set: 50 * 1.1 = 55, while the output getter still holds the 100 from the
  // start.
  EXPECT_FLOAT_EQ(set->GetSpeedParameter()[0], 55.0f);

  EXPECT_FALSE(set->SetEquipedID({1, 7, 0, 0, 0, 0}));  // invalid: reset and saved
  EXPECT_EQ(set->GetEquipedID(), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0}));

  EXPECT_TRUE(set->SetEquipedID({3, 0, 0, 0, 0, 4}));
  // False covers two outcomes: six ids with a bad one reset and save the set, but a wrong number
  // of ids leaves both the set and the save alone.
  EXPECT_FALSE(set->SetEquipedID({1, 0, 0}));  // not six ids: nothing changes
  EXPECT_EQ(set->GetEquipedID(), (std::vector<std::uint8_t>{3, 0, 0, 0, 0, 4}));
  EXPECT_EQ(save->GetBroomAndAccessorySet__DEBUGMODE(), (std::vector<std::uint8_t>{3, 0, 0, 0, 0, 4}));
}

TEST_F(BroomSetTest, DuplicateIdsKeepTheFirstRowAndLogAnError) {
  brooms_.push_back(Broom(2, 999, 9, 9));
  skills_.Resize(3);
  // Rows 1 and 3 of the skill table now share skill_id 5 while their own ids differ, so the clash
  // is in the dictionary key.
  skills_.id[2] = 3;
  skills_.skill_id[2] = 5;
  skills_.bulletType[2] = 1;
  // Equipped ids are single bytes, so 300 is above the limit of 255 and has to be reported.
  accessories_.push_back(Accessory(300, 1, 1, 1));  // no 8-bit id
  Start({2, 0, 0, 0, 0, 0});
  EXPECT_EQ(set->broomStatusDict.at(2), &brooms_[1]);
  EXPECT_EQ(set->battleSkillDict.at(5).id, 1);
  EXPECT_TRUE(log.ContainsSubstring("Broom id 2 appears twice"));
  EXPECT_TRUE(log.ContainsSubstring("Battle skill id 5 appears twice"));
  EXPECT_TRUE(log.ContainsSubstring("'300'"));
  EXPECT_FLOAT_EQ(set->outputMaxSpeed(), 50.0f);  // the first row of id 2
}

TEST_F(BroomSetTest, WithoutDesignersRowsItUsesTheShippedTables) {
  auto* saveGo = engine::GameObject::Create("SaveDataManager");
  save = saveGo->AddComponent<SaveDataManager>();
  save->Init();
  // The object is active and nothing is assigned, so the manager starts with no rows of its own
  // and must take them from MasterData.
  set = engine::GameObject::Create("Set")->AddComponent<BroomSettingStatusManager>();
  RunFrames(1);
  const auto& md = MasterData::Instance();
  EXPECT_EQ(set->broomStatusArray.size(), md.brooms.size());
  // Equal sizes also show that no shipped accessory is lost to a repeated or unusable id.
  EXPECT_EQ(set->accessoryStatusDict.size(), md.accessories.size());
  EXPECT_FLOAT_EQ(set->outputMaxSpeed(), md.brooms[0].defaultSpeed);
}
