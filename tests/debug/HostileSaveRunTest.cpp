// A player's save damaged in one member, then stage 1 played by the driver: the game starts,
// the load's warning names the member, nothing else in the save changes, and the stage's
// result is recorded. A save that cannot be read is left byte for byte as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "core/save/SaveDataJson.h"
#include "core/save/SaveDataManager.h"
#include "core/save/SaveDataStream.h"
#include "core/save/SaveFileIO.h"
#include "debug/FlightAutopilot.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Find.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/Sanitized.h"
#include "support/debug/GameFixture.h"

using T = SaveDataTypes;
namespace fs = std::filesystem;

namespace {

using testing_support::kSanitized;

// Reads the raw bytes: binary mode and stream buffer iterators keep line ends and white space as
// they are. A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A save some way into the game, with stage 1 cleared once.
T::GameData_v1_2_0 PlayedSave() {
  // Starts from a new save, so members not set below keep their defaults. The values set return in
  // the checks: the clear count goes from 1 to 2, 190 bounds the best time, and partner level 20
  // must survive.
  T::GameData_v1_2_0 r = *SaveDataManager::GetNewSaveData();
  r.ombrahavenPoint = 400;
  r.magicStone = 2;
  (*r.stageRecord->stageClearCountArray)[0] = 1;
  (*r.stageRecord->stageClearCountArray)[1] = 1;
  (*r.stageRecord->stageClearCountArray)[2] = 1;
  (*r.stageRecord->bestRecordArray)[0] = 190.0f;
  (*r.stageRecord->bestRankArray)[0] = 3;
  (*r.partnershipLevel)[4] = 20;
  r.isFirstTutorialClear = true;
  return r;
}

// One way to damage a save. The function is applied to a deserialised copy of PlayedSave and
// should touch only the named member, since every other difference fails the test.
struct Hostile {
  const char* name;
  const char* member;  // the member's JSON path; its warning starts with the same name
  std::function<void(T::GameData_v1_2_0&)> damage;
};

// The name becomes the end of the test's name, so googletest needs it unique and made of letters
// and digits.
std::string HostileName(const testing::TestParamInfo<Hostile>& info) { return info.param.name; }

// The cases cover numbers out of range, an array cut short, and NaN or infinite floats. NaN needs
// cases of its own because every ordered comparison with it is false, so a plain "below minimum or
// above maximum" test lets it through.
const Hostile kHostile[] = {
    {"BroomId", "broomID", [](auto& r) { r.broomID = 250; }},
    {"ShortClearCounts", "stageRecord/stageClearCountArray", [](auto& r) { r.stageRecord->stageClearCountArray->resize(2); }},
    {"NaNBestTime", "stageRecord/bestRecordArray",
     [](auto& r) { (*r.stageRecord->bestRecordArray)[0] = std::numeric_limits<float>::quiet_NaN(); }},
    {"NegativeSoftCurrency", "ombrahavenPoint", [](auto& r) { r.ombrahavenPoint = -1000; }},
    {"PartnerLevelAboveMaximum", "partnershipLevel", [](auto& r) { (*r.partnershipLevel)[0] = 500; }},
    {"CupPartner", "partnerOfLumethCup", [](auto& r) { r.partnerOfLumethCup = 0; }},
    {"Difficulty", "difficulty", [](auto& r) { r.difficulty = static_cast<T::Difficulty>(-4); }},
    {"NaNHeadHeight", "startHeadHight", [](auto& r) { r.startHeadHight = std::numeric_limits<float>::quiet_NaN(); }},
    {"NoDominantHand", "dominantHand", [](auto& r) { r.dominantHand = 9; }},
    {"InfiniteVolume", "seVolume", [](auto& r) { r.seVolume = -std::numeric_limits<float>::infinity(); }},
    {"Language", "language", [](auto& r) { r.language = 99; }},
};

class HostileSaveRunTest : public testing_support::GameFixture, public testing::WithParamInterface<Hostile> {
 protected:
  // The read failure is a global switch. Clearing it here covers tests that stop at a failed
  // ASSERT before reaching their own reset.
  void TearDown() override {
    save_io::SetReadFailureForTesting(0);
    GameFixture::TearDown();
  }
  fs::path file() const { return dataDir / "data.bin"; }

  // The driver plays stage 1 to its result; true when the result line was logged.
  bool PlayStageOne() {
    // Failures are returned as false because ASSERT cannot be used in a function with a result.
    // Loading must be over before the pilot is installed and the next scene change is asked for.
    if (!RunUntilLoaded()) return false;
    FlightAutopilot::Install(3);
    gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, SC_SceneType::SC_SinglePlayer_Map_01, true);
    if (!RunUntilLoaded(60)) return false;
    // 400 seconds of game time, not of real time: with frames of 1/72 s, about 28,800 ticks. The
    // loop ends early once the result is logged.
    const int frames = static_cast<int>(400 / engine::Engine::kDefaultFrameTime);
    for (int i = 0; i < frames && !log.ContainsSubstring("SingleRaceSceneManager: result:"); ++i) engine::Engine::Tick();
    return log.ContainsSubstring("SingleRaceSceneManager: result:");
  }
};

TEST_P(HostileSaveRunTest, TheGameRepairsTheMemberAndRecordsStageOne) {
  const Hostile& h = GetParam();
  // The name is wrapped in a string because comparing two char pointers would compare addresses.
  if (kSanitized && std::string(h.name) != "NaNBestTime" && std::string(h.name) != "NegativeSoftCurrency")
    GTEST_SKIP() << "played in the optimised build";
  // A valid save, changed in one member, as a damaged or edited file would be.
  const T::GameData_v1_2_0 good = PlayedSave();
  // The trip through bytes gives the copy its own nested arrays, so damaging it leaves the good
  // save intact for the comparison further down.
  auto bad = std::dynamic_pointer_cast<T::GameData_v1_2_0>(SaveDataStream::Deserialize(SaveDataStream::Serialize(good)));
  h.damage(*bad);
  const std::vector<std::uint8_t> bytes = SaveDataStream::Serialize(*bad);
  // The file has to be in place before StartGame, which loads it.
  ASSERT_TRUE(engine::Files::WriteAll(file(), std::string(bytes.begin(), bytes.end())));

  StartGame();
  SaveDataManager* save = GameInstance::SaveDataManager();
  ASSERT_NE(save, nullptr);
  std::string member = h.member;
  std::string shown = member;
  // The member's path serves twice: with slashes for the JSON comparison, with dots for the
  // warning, as in stageRecord.bestRecordArray.
  for (char& c : shown)
    if (c == '/') c = '.';
  std::vector<std::string> warnings;
  for (const auto& l : log.Lines())
    if (l.level == engine::LogLevel::Warning && l.text.rfind("SaveDataManager.Load: ", 0) == 0) warnings.push_back(l.text);
  ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
  // The space after the name makes it match whole, not as the start of a longer one.
  EXPECT_EQ(warnings[0].rfind("SaveDataManager.Load: " + shown + " ", 0), 0u) << warnings[0];

  // Nothing but the member differs from the good save.
  const auto before = save_json::ToJson(good).flatten();
  // Flattening turns the nested save into single values keyed by path, such as
  // /stageRecord/bestRecordArray/0.
  const auto loaded = save_json::ToJson(*save->CurrentGameData()).flatten();
  // The prefix test passes over the damaged member with all its elements.
  for (const auto& [path, value] : loaded.items())
    if (path.rfind("/" + member, 0) != 0) { EXPECT_EQ(before[path], value) << path << " changed"; }

  ASSERT_TRUE(PlayStageOne()) << "stage 1 did not reach its result";
  // The result is in the file the race saved.
  auto written = std::dynamic_pointer_cast<T::GameData_v1_2_0>(SaveDataStream::Deserialize(ReadBytes(file())));
  ASSERT_NE(written, nullptr);
  // Also holds for the shortened array: cutting it to two keeps the first count, so 1 still
  // becomes 2.
  EXPECT_EQ((*written->stageRecord->stageClearCountArray)[0], 2);
  EXPECT_EQ(written->stageRecord->stageClearCountArray->size(), 20u);
  const auto& damagedClears = *bad->stageRecord->stageClearCountArray;
  // Cut to two entries, the array has lost its third count and the repaired one holds 0 there; in
  // the other cases it is still 1.
  EXPECT_EQ((*written->stageRecord->stageClearCountArray)[2], damagedClears.size() > 2 ? damagedClears[2] : 0)
      << "other stages keep what the file held";
  const float best = (*written->stageRecord->bestRecordArray)[0];
  EXPECT_TRUE(std::isfinite(best) && best > 0 && best <= 190.0f) << best;
  // The floor of 0 is for the case of -1000, where the balance before the race counts as nothing;
  // otherwise more than 400 is needed.
  EXPECT_GT(written->ombrahavenPoint, std::max(0, bad->ombrahavenPoint)) << "the rewards were paid";
  EXPECT_TRUE(written->isFirstTutorialClear);
  EXPECT_EQ((*written->partnershipLevel)[4], 20);
  EXPECT_FALSE(log.ContainsSubstring("がマイナスに達しようとしたため")) << "no reward was refused";
}

INSTANTIATE_TEST_SUITE_P(Members, HostileSaveRunTest, testing::ValuesIn(kHostile), HostileName);

// Borrows the file path and the clean-up, but runs without a parameter, so GetParam must not be
// called here.
class UnreadableSaveRunTest : public HostileSaveRunTest {};

TEST_F(UnreadableSaveRunTest, ASaveThatCannotBeReadIsLeftByteForByteAsItWas) {
  const auto good = SaveDataStream::Serialize(PlayedSave());
  ASSERT_TRUE(engine::Files::WriteAll(file(), std::string(good.begin(), good.end())));
  // Set before StartGame so that the very first load meets the refused read.
  save_io::SetReadFailureForTesting(EACCES);
  StartGame();
  SaveDataManager* save = GameInstance::SaveDataManager();
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->SaveFileUnreadable());
  // Even played on, the game writes nothing over it.
  ASSERT_TRUE(RunUntilLoaded());
  save->Save();
  // Engine and game are shut down before the comparison, so anything written on the way out would
  // be caught too.
  engine::Engine::Reset();
  GameInstance::Clear();
  save_io::SetReadFailureForTesting(0);
  EXPECT_EQ(ReadBytes(file()), good);
  // A backup or temporary file left in the folder would fail here.
  for (const auto& e : fs::directory_iterator(dataDir)) EXPECT_EQ(e.path().filename(), "data.bin") << "nothing beside it";
}

}  // namespace
