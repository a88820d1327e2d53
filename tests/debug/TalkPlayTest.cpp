// Talk scenes played by the driver: read to their end, left by holding the trigger or by the
// hand menu's skip button, each leading where the campaign goes next.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/harness/PlanHarness.h"

namespace {

class TalkPlayTest : public testing_support::PlanFixture {};

// No prepare step is given, so the first-tutorial flag checked at the end is not set by the test
// itself. The count of 20 lines matches the voices searched for below, numbers 100101 through
// 100120.
TEST_F(TalkPlayTest, TheTutorialsReturnTalkIsReadAndLeadsToTheRoom) {
  const auto run = RunPlan("talk\n", {"MS_Adventure_ja_JP", "SC_Tutorial_00_ReturnScene"}, 200);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("driver: talk SC_Tutorial_00_ReturnScene done, 20 lines")) << run;
  EXPECT_TRUE(run.Logged("Adv_SceneInit"));
  // Every voice of the talk, in order.
  int at = 0;
  // The cursor `at` is shared by all 20 searches and never moves back, which is what turns a
  // presence check into an order check. A voice that is missing runs the cursor to the end of the
  // log, so every later voice then fails too; only the first failure reported tells where the talk
  // went wrong.
  for (int line = 100101; line <= 100120; ++line) {
    const std::string voice = "PlaySE:VOD_ADV_" + std::to_string(line);
    bool found = false;
    for (; at < static_cast<int>(run.log.size()); ++at)
      if (run.log[at] == voice) {
        found = true;
        break;
      }
    EXPECT_TRUE(found) << voice << " missing or out of order";
  }
  RunUntilLoaded();  // the plan ends as the talk is left; the scene change follows
  // Looked up in the fixture's log, since `run` was returned before this scene change was waited
  // for.
  EXPECT_TRUE(log.ContainsSubstring("SC_Tutorial_00_ReturnScene => SC_MyRoom_LIGHTING_02_Noon"));
  auto* save = GameInstance::SaveDataManager().get();
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->IsFirstTutorialClear());
}

// `name` becomes the test's suffix and `plan` the driver's step. `stage1Cleared` both prepares the
// save and turns on the load count check, and `target` is the scene the talk must lead to.
struct LeaveCase {
  const char* name;
  const char* plan;
  bool stage1Cleared;
  const char* target;
};

class TalkLeavePlayTest : public testing_support::PlanFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TalkLeavePlayTest, TheFirstEpisodesTalkLeadsToItsStage) {
  const LeaveCase& c = GetParam();
  testing_support::PlanStart start{"MS_Adventure_ja_JP", "SC_Episode_01_GoScene", nullptr};
  if (c.stage1Cleared) {
    start.prepare = [] {
      if (auto* save = GameInstance::SaveDataManager().get()) save->SetStageClearCount(1, 1);
    };
  }
  // Starting and playing are separate calls here, unlike RunPlan, so that the loads can be counted
  // between them. The loads that bring the talk up are then not taken for the one that leaves it.
  StartAt(start);
  const auto texts = log.Texts();
  const int loadsBefore = static_cast<int>(std::count(texts.begin(), texts.end(), "MasterSceneLoad 開始"));
  const auto run = Play(c.plan, 200);
  ASSERT_TRUE(run.ok()) << run;
  RunUntilLoaded();  // the plan ends as the talk is left; the scene change follows
  EXPECT_TRUE(log.Contains(std::string("SC_Episode_01_GoScene => ") + c.target)) << run;
  // One change from the talk (the tutorial scenes have no documents yet, so that one ends
  // in the recovery's second change to the title).
  const auto after = log.Texts();
  // With two loads logged before the plan, for example, there must be exactly three afterwards; a
  // fourth would mean that leaving the talk asked for its scene twice.
  if (c.stage1Cleared) { EXPECT_EQ(std::count(after.begin(), after.end(), "MasterSceneLoad 開始"), loadsBefore + 1) << run; }
}

// The first two cases share a plan and differ in the save, so the save alone decides between the
// lesson and the race. The last three share the save and differ in the plan, so reading, holding
// and skipping must all arrive at the same stage.
INSTANTIATE_TEST_SUITE_P(
    Leaving, TalkLeavePlayTest,
    ::testing::Values(LeaveCase{"ReadNewSave", "talk\n", false, "SC_Tutorial_01"},
                      LeaveCase{"ReadAfterStage1", "talk\n", true, "SC_SinglePlayer_Map_01"},
                      LeaveCase{"Hold", "talk hold\n", true, "SC_SinglePlayer_Map_01"},
                      LeaveCase{"Skip", "talk skip\n", true, "SC_SinglePlayer_Map_01"}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// One `play` step has to carry the game through the race, the talk after it and on to the room.
// The failures list is checked with EXPECT, so a failed run still reports which of the scene
// changes below were reached.
TEST_F(TalkPlayTest, PlayingWhatComesFliesTheTutorialRaceAndReadsItsReturnTalk) {
  const auto run = RunPlan("play\n", {"MS_SinglePlayer_Gameplay_ja_JP", "SC_Tutorial_00_GamePlay"}, 200);
  EXPECT_TRUE(run.failures.empty()) << run;
  EXPECT_TRUE(log.ContainsSubstring("to MS_Adventure_ja_JP with SC_Tutorial_00_ReturnScene"));
  EXPECT_TRUE(log.Contains("SC_Tutorial_00_GamePlay => SC_Tutorial_00_ReturnScene"));
  EXPECT_TRUE(log.Contains("driver: talk SC_Tutorial_00_ReturnScene done, 20 lines")) << run;
  EXPECT_TRUE(log.Contains("SC_Tutorial_00_ReturnScene => SC_MyRoom_LIGHTING_02_Noon"));
  auto* save = GameInstance::SaveDataManager().get();
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->IsFirstTutorialClear());
}

}  // namespace

namespace {

// The prefix is 16 characters long, so "SetNewData Text:Yay! Thank you!" gives "Yay! Thank you!".
// Lines that merely contain the prefix further in are passed over.
std::vector<std::string> Shown(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Texts())
    if (line.rfind("SetNewData Text:", 0) == 0) out.push_back(line.substr(16));
  return out;
}

// Compares whole entries, so an expected text must match the shown line to the last character.
bool Has(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

struct ChoiceCase {
  const char* name;
  const char* plan;
  std::deque<int> choices;
  const char* heard;
  const char* notHeard;
};

class TalkChoicePlayTest : public testing_support::PlanFixture, public ::testing::WithParamInterface<ChoiceCase> {};

// Hearing the chosen branch is not enough: the other branch's line must be absent, and the line
// after the join must appear, which shows that the talk went on past the branch.
TEST_P(TalkChoicePlayTest, TheChoiceIsPressedWithThePointerAndItsBranchPlays) {
  const ChoiceCase& c = GetParam();
  const auto run = RunPlan(c.plan, {"MS_Adventure_ja_JP", "SC_Episode_01_GoScene"}, 200, c.choices);
  ASSERT_TRUE(run.ok()) << run;
  const auto lines = Shown(log);
  EXPECT_TRUE(Has(lines, c.heard)) << run;
  EXPECT_FALSE(Has(lines, c.notHeard)) << run;
  EXPECT_TRUE(Has(lines, "Right, it's settled!")) << "the branches join";
}

// Answers count from 0, so 1 is the second. With no choice given the first answer is taken; the
// other two cases pick the second, once through the plan's text and once through the choices
// queue, and therefore swap the heard and unheard lines.
INSTANTIATE_TEST_SUITE_P(
    Choices, TalkChoicePlayTest,
    ::testing::Values(ChoiceCase{"First", "talk\n", {}, "Yay! Thank you!", "It has to be you. The way you flew yesterday was lovely."},
                      ChoiceCase{"SecondByPlan", "talk choose 1\ntalk\n", {}, "It has to be you. The way you flew yesterday was lovely.", "Yay! Thank you!"},
                      ChoiceCase{"SecondByChoices", "talk\n", {1}, "It has to be you. The way you flew yesterday was lovely.", "Yay! Thank you!"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace
