// Saves that hold values out of their range: each is repaired on load with one warning naming
// the member, and nothing else changes. Also the save that cannot be read, a result that is
// applied whole or not at all, and the JSON form the save tool uses.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "core/save/SaveDataJson.h"
#include "core/save/SaveDataManager.h"
#include "core/save/SaveDataStream.h"
#include "core/save/SaveFileIO.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

using engine::LogLevel;
using T = SaveDataTypes;
namespace fs = std::filesystem;

namespace {

// NaN compares unequal to itself, so the tests never look for it with ==; they look at the default
// that replaces it, at its JSON text or at the serialized bytes.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A file that cannot be opened gives an empty vector rather than an error, so a comparison with
// known contents fails on it.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that replaces the old contents and closes at the end of the statement,
// so the bytes are in the file before a manager loads it.
void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A save in play: some progress, so that a repair that wiped more than its member shows.
T::GameData_v1_2_0 PlayedSave() {
  T::GameData_v1_2_0 r = *SaveDataManager::GetNewSaveData();
  // The array indexes below start at 0 while the manager's stage numbers start at 1: the two
  // clears in element 0 are what GetStageClearCount(1) returns.
  r.ombrahavenPoint = 700;
  r.magicStone = 5;
  (*r.stageRecord->stageClearCountArray)[0] = 2;
  (*r.stageRecord->stageClearCountArray)[1] = 1;
  (*r.stageRecord->bestRecordArray)[0] = 140.5f;
  (*r.stageRecord->bestRankArray)[0] = 2;
  // Row 0, column 1 is stage 1's second challenge, which the small-matrix case expects back as
  // {false, true, false}.
  r.stageRecord->stageChallengeClearArray->Set(0, 1, true);
  (*r.partnershipLevel)[2] = 12;
  // Different from 0, the value a bad volume is reset to, so that the NaNVolume case shows a real
  // reset.
  r.masterVolume = -10;
  return r;
}

// The JSON paths ("/stageRecord/bestRecordArray/0") whose values differ between two records.
std::vector<std::string> Differences(const T::GameData_v1_2_0& a, const T::GameData_v1_2_0& b) {
  // Flattening gives one entry per leaf, keyed by its path, so a change in one array element is
  // reported as that element and not as the whole record.
  const auto fa = save_json::ToJson(a).flatten();
  const auto fb = save_json::ToJson(b).flatten();
  std::vector<std::string> out;
  for (const auto& [key, value] : fa.items())
    if (!fb.contains(key) || fb[key] != value) out.push_back(key);
  // The first pass finds values changed or gone in b; this one finds those that exist only in b,
  // such as the tail of an array that grew.
  for (const auto& [key, value] : fb.items())
    if (!fa.contains(key)) out.push_back(key);
  return out;
}

// Gives each test a save directory of its own. A test writes data.bin first and then calls
// Manager(), since the load happens there.
class SaveRepairTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    static std::atomic<int> counter{0};
    // The process id keeps test processes running at the same time apart, and the counter keeps
    // tests within one process apart.
    dir = fs::temp_directory_path() / ("broom-repair-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so leftovers of an earlier run are removed before the
    // directory is made.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    engine::Application::SetSystemLanguage(engine::Application::kLanguageEnglish);
  }
  void TearDown() override {
    // Cleared here as well as in the tests, because a failed ASSERT leaves a test early and the
    // forced read failure would otherwise reach the next one.
    save_io::SetReadFailureForTesting(0);
    EngineFixture::TearDown();
    std::error_code ec;
    // The overload with an error code does not throw, so a directory that cannot be removed does
    // not fail the test.
    fs::remove_all(dir, ec);
  }
  // Every call makes a new object and component and loads again from disk, which stands for a new
  // start of the game. AutoSave is turned off before Init, leaving the writes to the tests' own
  // calls of Save.
  SaveDataManager* Manager() {
    auto* m = engine::GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
    m->AutoSave = false;
    m->Init();
    return m;
  }
  fs::path file() const { return dir / "data.bin"; }
  fs::path dir;
};

// One row of the table. The damage is done to a deep copy before it is written to disk, and the
// check runs on the manager that loaded it. The test demands exactly one warning, so a row may
// damage just one member.
struct RepairCase {
  const char* name;
  const char* member;  // the JSON path of what is repaired, and the start of its warning
  std::function<void(T::GameData_v1_2_0&)> damage;
  std::function<void(SaveDataManager&)> check;
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<RepairCase>& info) { return info.param.name; }

class SaveRepairTableTest : public SaveRepairTest, public testing::WithParamInterface<RepairCase> {};

const RepairCase kRepairCases[] = {
    {"BroomId", "broomID", [](auto& r) { r.broomID = 200; }, [](SaveDataManager& m) { EXPECT_EQ(m.CurrentGameData()->broomID, 1); }},
    {"BroomIdZero", "broomID", [](auto& r) { r.broomID = 0; }, [](SaveDataManager& m) { EXPECT_EQ(m.CurrentGameData()->broomID, 1); }},
    {"BodyId", "bodyID", [](auto& r) { r.bodyID = 40; }, [](SaveDataManager& m) { EXPECT_EQ(m.CurrentGameData()->bodyID, 1); }},
    {"HairId", "hairID", [](auto& r) { r.hairID = 9; }, [](SaveDataManager& m) { EXPECT_EQ(m.CurrentGameData()->hairID, 1); }},
    {"SkinColorId", "skinColorID", [](auto& r) { r.skinColorID = 3; },
     [](SaveDataManager& m) { EXPECT_EQ(m.CurrentGameData()->skinColorID, 1); }},
    {"CupPartner", "partnerOfLumethCup", [](auto& r) { r.partnerOfLumethCup = 8; },
     [](SaveDataManager& m) { EXPECT_EQ(m.GetLumethCupPartner(), 1); }},
    {"GiftNoticePartner", "addMagicStoneData", [](auto& r) { r.addMagicStoneData->partnerId = 12; },
     [](SaveDataManager& m) { EXPECT_EQ(m.GetAddMagicStoneData()->partnerId, -1); }},
    {"Difficulty", "difficulty", [](auto& r) { r.difficulty = static_cast<T::Difficulty>(7); },
     [](SaveDataManager& m) { EXPECT_EQ(m.GetDifficulty(), T::Difficulty::Normal); }},
    {"Language", "language", [](auto& r) { r.language = 3; }, [](SaveDataManager& m) { EXPECT_EQ(m.GetTextLanguage(), 10); }},
    {"VoiceLanguage", "voiceLanguage", [](auto& r) { r.voiceLanguage = -1; },
     [](SaveDataManager& m) { EXPECT_EQ(m.GetVoiceLanguage(), 10); }},
    {"ShortClearCounts", "stageRecord/stageClearCountArray",
     [](auto& r) { r.stageRecord->stageClearCountArray->resize(2); },
     [](SaveDataManager& m) {
       // Cutting the array to two entries keeps stage 1's count of 2, so the repair has to
       // lengthen the array and not start it afresh.
       EXPECT_EQ(m.GetStageClearCount(1), 2);
       // Stage 3 is element 2, the first one past the shortened array; its clear can be counted
       // only if the array was lengthened.
       EXPECT_TRUE(m.AddStageClearCount_checkThatIsFirstTime(3)) << "stage 3's clear is kept";
       EXPECT_EQ(m.GetStageClearCount(3), 1);
     }},
    {"LongRankArray", "stageRecord/bestRankArray", [](auto& r) { r.stageRecord->bestRankArray->resize(31, 1); },
     [](SaveDataManager& m) { EXPECT_EQ(m.GetBestRank(1), 2); }},
    {"SmallChallengeFlags", "stageRecord/stageChallengeClearArray",
     [](auto& r) {
       auto& flags = *r.stageRecord->stageChallengeClearArray;
       T::BoolMatrix small(2, 2);
       // Sets the same flag that the played save has, so the check can tell a matrix that was
       // enlarged with its contents from one that was replaced by an empty one.
       small.Set(0, 1, true);
       flags = small;
     },
     [](SaveDataManager& m) {
       EXPECT_EQ(m.CheckStageChallengeClearFlag(1), (std::array<bool, 3>{false, true, false}));
       // Stage 5, challenge 2 is row 4, column 2, outside the 2 by 2 matrix in both directions.
       m.AddStageChallengeClearFlag(5, 2);
       EXPECT_TRUE(m.CheckStageChallengeClearFlag(5)[2]);
     }},
    {"NaNBestTime", "stageRecord/bestRecordArray/0", [](auto& r) { (*r.stageRecord->bestRecordArray)[0] = kNaN; },
     [](SaveDataManager& m) { EXPECT_TRUE(m.CheckBestRecord(1, 150.0f)) << "the next finish replaces it"; }},
    {"InfiniteBestTime", "stageRecord/bestRecordArray/0", [](auto& r) { (*r.stageRecord->bestRecordArray)[0] = kInf; },
     [](SaveDataManager& m) { EXPECT_TRUE(m.CheckBestRecord(1, 150.0f)); }},
    {"NegativeBestTime", "stageRecord/bestRecordArray/0", [](auto& r) { (*r.stageRecord->bestRecordArray)[0] = -3; },
     [](SaveDataManager& m) { EXPECT_TRUE(m.CheckBestRecord(1, 150.0f)); }},
    {"NegativeBestRank", "stageRecord/bestRankArray/0", [](auto& r) { (*r.stageRecord->bestRankArray)[0] = -1; },
     [](SaveDataManager& m) { EXPECT_TRUE(m.CheckBestRank(1, 3)); }},
    {"NegativeSoftCurrency", "ombrahavenPoint", [](auto& r) { r.ombrahavenPoint = -50; },
     [](SaveDataManager& m) {
       // GetCurrency returns ombrahavenPoint at index 0 and magicStone at index 1.
       EXPECT_EQ(m.GetCurrency()[0], 0);
       EXPECT_TRUE(m.AddOmbrahavenPoint(100)) << "a reward is paid";
     }},
    {"NegativeMagicStones", "magicStone", [](auto& r) { r.magicStone = std::numeric_limits<std::int32_t>::min(); },
     [](SaveDataManager& m) { EXPECT_EQ(m.GetCurrency()[1], 0); }},
    {"PartnerLevelAboveMaximum", "partnershipLevel/2", [](auto& r) { (*r.partnershipLevel)[2] = 250; },
     [](SaveDataManager& m) { EXPECT_EQ((*m.GetPartnershipLevel())[2], 99); }},
    {"NaNHeadHeight", "startHeadHight", [](auto& r) { r.startHeadHight = kNaN; },
     [](SaveDataManager& m) { EXPECT_FLOAT_EQ(m.GetStartHeadHight(), 1.2f); }},
    {"HugeHeadHeight", "startHeadHight", [](auto& r) { r.startHeadHight = 1e30f; },
     [](SaveDataManager& m) { EXPECT_FLOAT_EQ(m.GetStartHeadHight(), 1.2f); }},
    {"NoDominantHand", "dominantHand", [](auto& r) { r.dominantHand = 0; },
     [](SaveDataManager& m) { EXPECT_EQ(m.GetDominantHand(), InputManager::DominantHand::Right); }},
    {"ThirdHand", "dominantHand", [](auto& r) { r.dominantHand = 3; },
     [](SaveDataManager& m) { EXPECT_EQ(m.GetDominantHand(), InputManager::DominantHand::Right); }},
    {"NaNVolume", "masterVolume", [](auto& r) { r.masterVolume = kNaN; },
     [](SaveDataManager& m) { EXPECT_FLOAT_EQ(m.GetMasterVolume(), 0.0f); }},
    {"LoudVolume", "bgmVolume", [](auto& r) { r.bgmVolume = 500; },
     [](SaveDataManager& m) { EXPECT_FLOAT_EQ(m.GetBGMVolume(), 0.0f); }},
    {"BrokenStatusByte", "broomsStatus/4", [](auto& r) { (*r.broomsStatus)[4] = 9; },
     [](SaveDataManager& m) { EXPECT_EQ((*m.GetBroomsStatus())[4], T::StatusLock); }},
};

// Writes a damaged copy of a good save, loads it and compares the result with the good save, so
// both the repair and any side effect on other members show.
TEST_P(SaveRepairTableTest, TheMemberIsRepairedWithOneWarningAndNothingElseChanges) {
  const RepairCase& c = GetParam();
  const T::GameData_v1_2_0 good = PlayedSave();
  // A deep copy through the stream: a plain copy would share the arrays with `good`.
  T::GameData_v1_2_0 bad = *std::dynamic_pointer_cast<T::GameData_v1_2_0>(SaveDataStream::Deserialize(SaveDataStream::Serialize(good)));
  c.damage(bad);
  WriteBytes(file(), SaveDataStream::Serialize(bad));

  SaveDataManager* m = Manager();
  std::vector<std::string> warnings;
  for (const auto& l : log.Lines())
    if (l.level == LogLevel::Warning) warnings.push_back(l.text);
  std::string member = c.member;
  // Cuts an element index off the path. For "stageRecord/bestRecordArray/0" the search starts at
  // 12, just past "stageRecord/", and leaves "stageRecord/bestRecordArray"; "partnershipLevel/2"
  // becomes "partnershipLevel", and "broomID" has no slash and stays whole.
  const std::string top = member.substr(0, member.find('/', member.rfind("stageRecord/", 0) == 0 ? 12 : 0));
  std::string shown = top;
  for (char& ch : shown)
    if (ch == '/') ch = '.';
  // Must stop the test on failure, since warnings[0] is read next.
  ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
  // The space after the name keeps a longer member name with the same beginning from matching.
  EXPECT_EQ(warnings[0].rfind("SaveDataManager.Load: " + shown + " ", 0), 0u) << warnings[0];
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Texts());
  // The repaired member itself may differ from the good save, as a default need not equal the old
  // value; a path outside it may not.
  for (const std::string& path : Differences(good, *m->CurrentGameData()))
    EXPECT_EQ(path.rfind("/" + top, 0), 0u) << path << " changed too";
  c.check(*m);
}

INSTANTIATE_TEST_SUITE_P(Members, SaveRepairTableTest, testing::ValuesIn(kRepairCases), CaseName);

// The counterpart of the table: a repair that is too strict and touches valid values fails here.
TEST_F(SaveRepairTest, AGoodSaveLoadsWithoutAWarningAndUnchanged) {
  const T::GameData_v1_2_0 good = PlayedSave();
  WriteBytes(file(), SaveDataStream::Serialize(good));
  SaveDataManager* m = Manager();
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << testing::PrintToString(log.Texts());
  EXPECT_TRUE(Differences(good, *m->CurrentGameData()).empty());
}

TEST_F(SaveRepairTest, ASaveThatCannotBeReadIsLeftExactlyAsItIsAndNeverWrittenOver) {
  const T::GameData_v1_2_0 good = PlayedSave();
  WriteBytes(file(), SaveDataStream::Serialize(good));
  const auto before = ReadBytes(file());
  // A root process reads any file, so the refusal is made in the file layer; a real user's
  // file without read permission takes the same path (below, when not root).
  save_io::SetReadFailureForTesting(EACCES);
  SaveDataManager* m = Manager();
  EXPECT_TRUE(m->SaveFileUnreadable());
  EXPECT_TRUE(log.ContainsSubstring("Permission denied"));
  EXPECT_TRUE(log.Contains("The save data could not be read and is left as it is; nothing will be saved over it"));
  // Changes the progress in memory, so that a Save that did go through would leave different bytes
  // in the file.
  m->AddOmbrahavenPoint(5);
  m->Save();
  EXPECT_FALSE(m->LastSaveSucceeded());
  // ReadBytes opens the file directly and is not affected by the forced failure, but the new
  // manager below is and has to be able to read.
  save_io::SetReadFailureForTesting(0);
  EXPECT_EQ(ReadBytes(file()), before);
  EXPECT_FALSE(fs::exists(dir / "data.bin.unreadable"));
  // 700 and not 705: the 5 points added while the save was unreadable never reached the disk.
  EXPECT_EQ(Manager()->GetCurrency()[0], 700) << "the next start reads the untouched save";

  // Permissions do not stop root from reading, so the real refusal below can only be produced as
  // another user.
  if (::geteuid() == 0) return;
  ASSERT_EQ(::chmod(file().c_str(), 0), 0);
  SaveDataManager* again = Manager();
  EXPECT_TRUE(again->SaveFileUnreadable());
  again->Save();
  ::chmod(file().c_str(), 0644);
  // Permission is given back first; without it ReadBytes would return nothing and the comparison
  // would fail for the wrong reason.
  EXPECT_EQ(ReadBytes(file()), before);
}

// The refusal guards the file that could not be read; once that file is deleted and a new
// game starts, the new game's progress must be saved again.
TEST_F(SaveRepairTest, ANewGameAfterTheUnreadableSaveWasDeletedIsSavedAgain) {
  WriteBytes(file(), SaveDataStream::Serialize(PlayedSave()));
  save_io::SetReadFailureForTesting(EACCES);
  SaveDataManager* m = Manager();
  ASSERT_TRUE(m->SaveFileUnreadable());
  // Lifted before the second Init, so that what Init meets is a missing file and not another read
  // failure.
  save_io::SetReadFailureForTesting(0);

  auto backend = m->GetPlatformSaveLoad();
  backend->Initialize();
  backend->DeleteSaveData();
  ASSERT_FALSE(fs::exists(file()));
  // The same manager is initialized again, so the refusal it remembers from the first load has to
  // be cleared by this call.
  m->Init();
  EXPECT_FALSE(m->SaveFileUnreadable());
  m->AddOmbrahavenPoint(40);
  m->Save();
  EXPECT_TRUE(m->LastSaveSucceeded());
  ASSERT_TRUE(fs::exists(file()));
  // 40 and not 740: the deleted save's 700 points do not come back.
  EXPECT_EQ(Manager()->GetCurrency()[0], 40);
}

// Runs the same kind of stage result twice, once with a refused payment and once without, and
// looks at every part it touched.
TEST_F(SaveRepairTest, AResultIsAppliedWholeOrNotAtAll) {
  SaveDataManager* m = Manager();
  m->AddOmbrahavenPoint(300);
  auto clears = m->CheckAllStageClearCount();  // held across the result, as callers may
  {
    SaveDataManager::ResultScope result(m, "stage 2");
    EXPECT_TRUE(m->AddStageClearCount_checkThatIsFirstTime(2));
    m->AddStageChallengeClearFlag(2, 0);
    EXPECT_TRUE(m->CheckBestRecord(2, 99.0f));
    m->AddPartnershipLevel(3);
    // 300 held minus 500 would be -200, so the payment is refused. The changes before it were
    // accepted and have to be undone all the same.
    EXPECT_FALSE(m->AddOmbrahavenPoint(-500));
    // Accepted by itself although the result has already failed; the currency check after the
    // scope shows that it is undone too.
    EXPECT_TRUE(m->AddMagicStone(2));
    EXPECT_FALSE(result.Finish());
  }
  EXPECT_EQ(m->GetCurrency(), (std::array<std::int32_t, 2>{300, 0}));
  // Reads through the array fetched before the scope. It shows 0 here and 1 after the accepted
  // result below, so the scope has to leave callers with the live array and not swap it for
  // another.
  EXPECT_EQ((*clears)[1], 0);
  EXPECT_FALSE(m->CheckStageChallengeClearFlag(2)[0]);
  EXPECT_FLOAT_EQ(m->GetBestRecord(2), 0.0f);
  // AddPartnershipLevel(3) raises element 2, which is back at its starting level of 1.
  EXPECT_EQ((*m->GetPartnershipLevel())[2], 1);
  EXPECT_TRUE(log.Contains("オンポがマイナスに達しようとしたため、エラー"));
  EXPECT_TRUE(log.Contains("SaveDataManager.ResultScope: the result of stage 2 is not applied, since adding -500 to "
                           "ombrahavenPoint (300 held) was refused; its currencies, challenge flags and records stay "
                           "as they were"));

  // Without a refusal everything is kept.
  {
    SaveDataManager::ResultScope result(m, "stage 2");
    m->AddStageClearCount_checkThatIsFirstTime(2);
    m->AddStageChallengeClearFlag(2, 0);
    m->AddOmbrahavenPoint(-100);
    EXPECT_TRUE(result.Finish());
  }
  EXPECT_EQ(m->GetCurrency()[0], 200);
  EXPECT_EQ((*clears)[1], 1);
  EXPECT_TRUE(m->CheckStageChallengeClearFlag(2)[0]);
}

TEST_F(SaveRepairTest, TheJsonFormCarriesEveryMemberAndFillsWhatItLacksFromTheRecord) {
  T::GameData_v1_2_0 played = PlayedSave();
  (*played.stageRecord->bestRecordArray)[3] = kNaN;
  played.difficulty = T::Difficulty::VeryHard;
  played.lumethCupADVPlayFlagArray = nullptr;
  const auto json = save_json::ToJson(played);
  // JSON has no number for NaN, so it is written as text, and Assign has to turn that text back
  // into a NaN.
  EXPECT_EQ(json["stageRecord"]["bestRecordArray"][3], "NaN");
  EXPECT_EQ(json["difficulty"], "VeryHard");
  EXPECT_TRUE(json["lumethCupADVPlayFlagArray"].is_null());

  auto fresh = SaveDataManager::GetNewSaveData();
  save_json::Assign(*fresh, json);
  // Compares bytes and not members, since the NaN in bestRecordArray would make equal records look
  // different.
  EXPECT_EQ(SaveDataStream::Serialize(*fresh), SaveDataStream::Serialize(played));

  // A partial JSON changes only what it names; a wrong type or a misspelt member is refused.
  auto partial = SaveDataManager::GetNewSaveData();
  save_json::Assign(*partial, nlohmann::ordered_json::parse(R"({"magicStone": 9, "stageRecord": {"bestRankArray": [1]}})"));
  EXPECT_EQ(partial->magicStone, 9);
  // The array is replaced whole, not merged: one element is given and the length becomes 1, while
  // the sibling array below keeps its 20.
  EXPECT_EQ(*partial->stageRecord->bestRankArray, std::vector<std::int32_t>{1});
  EXPECT_EQ(partial->stageRecord->stageClearCountArray->size(), 20u);
  struct Bad {
    const char* json;
    const char* says;
  };
  for (const Bad& b : {Bad{R"({"magicStones": 1})", "magicStones: no such member"},
                       Bad{R"({"broomID": 256})", "broomID: 256 is outside 0 to 255"},
                       Bad{R"({"stageRecord": {"bestRecordArray": ["fast"]}})", "stageRecord.bestRecordArray[0]: expected a number"},
                       Bad{R"({"difficulty": "Easy"})", "difficulty: no difficulty is named"}}) {
    // A new record for each case, so nothing a refused Assign may have changed reaches the next
    // one.
    auto r = SaveDataManager::GetNewSaveData();
    try {
      save_json::Assign(*r, nlohmann::ordered_json::parse(b.json));
      ADD_FAILURE() << b.json << " was accepted";
    } catch (const save_json::FormatError& e) {
      // Looks for a part of the message: the path to the offending value and the reason, down to
      // the element index in "bestRecordArray[0]".
      EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
