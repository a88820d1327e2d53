// The tutorial's rules that need no scene: the shipped step table, the warnings of steps that
// cannot be passed, the table's refresh, the broom's direction, the hold vibration, where each
// lesson leads, and the tool's output matching the shipped files.
#include <gtest/gtest.h>

#include <map>

#include "core/localize/StringID.h"
#include "core/audio/AudioClipEnums.h"
#include "engine/Application.h"
#include "engine/Enum.h"
#include "engine/Worksheet.h"
#include "story/tutorial/TutorialData.h"
#include "story/tutorial/TutorialPlayerMonitoringManager.h"
#include "story/tutorial/TutorialProgressManager.h"
#include "support/EngineFixture.h"
#include "support/ToolOutput.h"

namespace {

using Dir = TutorialPlayerMonitoringManager::DIRECTION;
using Row = TutorialProgressManager::StepRow;

// The table is stored as parallel arrays, so index i in stage_idArray and proceed_idArray is the
// same row. Picking by stage keeps the stored order, which is the order of the lesson's steps.
std::vector<int> ProceedIds(const TutorialData& d, int stage) {
  std::vector<int> out;
  for (std::size_t i = 0; i < d.stage_idArray.size(); ++i)
    if (d.stage_idArray[i] == stage) out.push_back(d.proceed_idArray[i]);
  return out;
}

template <class E>
bool IsMember(const std::string& name) {
  return engine::EnumParse<E>(name).has_value();
}

// Each lesson has its own clip enum, so a clip from another lesson's enum does not count. A stage
// outside 0 to 4 has no enum here and answers false; a new lesson needs its own case.
bool IsVoiceOfStage(int stage, const std::string& clip) {
  switch (stage) {
    case 0: return IsMember<SC_Tutorial_00_AC_Enum>(clip);
    case 1: return IsMember<SC_Tutorial_01_AC_Enum>(clip);
    case 2: return IsMember<SC_Tutorial_02_AC_Enum>(clip);
    case 3: return IsMember<SC_Tutorial_03_AC_Enum>(clip);
    case 4: return IsMember<SC_Tutorial_04_AC_Enum>(clip);
    default: return false;
  }
}

class TutorialTableTest : public testing_support::EngineFixture {};

TEST_F(TutorialTableTest, TheShippedTableHoldsEveryLessonInStepOrder) {
  TutorialData d;
  ASSERT_TRUE(d.LoadFrom(TutorialData::DefaultPath()));
  // The row count is the sum of the lists below: 36 + 19 + 3 + 4 + 2 = 64. Adding a step means
  // changing both. It is an ASSERT because the loop further down indexes the arrays up to this
  // number.
  ASSERT_EQ(d.numberOfRow, 64);
  const std::map<int, std::vector<int>> expected = {
      {0, {0, 0, 0, 1, 0, 0, 5, 6, 7, 8, 0, 0, 0, 2, 0, 4, 3, 0, 0, 13, 0, 0, 0, 0, 0, 7, 8, 5, 6, 2, 3, 0, 0, 0, -1, 0}},
      {1, std::vector<int>(19, 0)},
      {2, {0, 12, 11}},
      {3, {0, 0, 9, 0}},
      {4, {0, 12}},
  };
  for (const auto& [stage, ids] : expected) EXPECT_EQ(ProceedIds(d, stage), ids) << "stage " << stage;
  std::map<int, int> stepOfStage;
  for (int i = 0; i < d.numberOfRow; ++i) {
    const int stage = d.stage_idArray[i];
    // operator[] starts an unseen stage at 0, so its first row becomes step 1. For stage 0 that
    // row must be named TUTORIAL_STAGE00_01 and VOD_TUTORIAL00_01. Counting per stage means a
    // skipped, doubled or swapped row shifts the expected names and fails.
    const int step = ++stepOfStage[stage];
    char text[32], voice[32];
    std::snprintf(text, sizeof text, "TUTORIAL_STAGE%02d_%02d", stage, step);
    std::snprintf(voice, sizeof voice, "VOD_TUTORIAL%02d_%02d", stage, step);
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(d.dialog_textArray[i], text);
    EXPECT_TRUE(engine::EnumParse<StringID>(d.dialog_textArray[i]).has_value());
    EXPECT_EQ(d.dialog_voiceArray[i], voice);
    EXPECT_TRUE(IsVoiceOfStage(stage, d.dialog_voiceArray[i]));
    // A retry repeats the step's own text and voice in every shipped row.
    EXPECT_EQ(d.retry_dialog_textArray[i], d.dialog_textArray[i]);
    EXPECT_EQ(d.retry_dialog_voiceArray[i], d.dialog_voiceArray[i]);
  }
}

TEST_F(TutorialTableTest, NoShippedStepIsImpossibleToPass) {
  TutorialData d;
  ASSERT_TRUE(d.LoadFrom(TutorialData::DefaultPath()));
  for (int stage = 0; stage <= 4; ++stage) {
    // StepWarnings judges one lesson at a time, since what a step needs may have to come from an
    // earlier step of the same lesson. Each entry pairs the proceed id with the dialog position.
    std::vector<Row> steps;
    for (int i = 0; i < d.numberOfRow; ++i)
      if (d.stage_idArray[i] == stage) steps.push_back({d.proceed_idArray[i], d.dialog_positionArray[i]});
    // The lesson scenes offer one start-pose child after the first and the default position.
    EXPECT_EQ(TutorialProgressManager::StepWarnings(steps, 2), std::vector<std::string>{}) << "stage " << stage;
  }
}

struct WarningCase {
  const char* what;
  // Proceed id and dialog position of each step, in order.
  std::vector<Row> steps;
  int positions;
  const char* warning;  // a part of the one warning expected
};

class StepWarningTest : public ::testing::TestWithParam<WarningCase> {};

// Exactly one warning is wanted, so a table with a single fault must not set off further messages.
// Matching only a part of the text leaves its wording free, while the step number and id stay
// fixed.
TEST_P(StepWarningTest, NamesTheStepThatCannotBePassed) {
  const auto& c = GetParam();
  const auto warnings = TutorialProgressManager::StepWarnings(c.steps, c.positions);
  ASSERT_EQ(warnings.size(), 1u) << c.what;
  EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
}

// Steps are numbered from 1 in the warnings. In the first case proceed 2 stands at step 2, but
// proceed 1, which it depends on, comes only at step 3. In the third, 11 comes before 12 in the
// same way. The last case asks for position 2 where two exist, and these are 0 and 1. The test
// names use the index because the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Tables, StepWarningTest,
    ::testing::Values(WarningCase{"crouch before the head is measured", {{0, 0}, {2, 0}, {1, 0}}, 1, "step 2 (proceed 2)"},
                      WarningCase{"crouch with grip before the head is measured", {{0, 0}, {4, 0}}, 1, "step 2 (proceed 4)"},
                      WarningCase{"a shot check before firing is allowed", {{0, 0}, {11, 0}, {12, 0}}, 1,
                                  "step 2 (proceed 11)"},
                      WarningCase{"the ghost first", {{12, 0}, {0, 0}}, 1, "step 1 (proceed 12)"},
                      WarningCase{"an item step", {{0, 0}, {10, 0}}, 1, "step 2 (proceed 10)"},
                      WarningCase{"a choice first", {{-1, 0}, {0, 0}}, 1, "step 1 (proceed -1)"},
                      WarningCase{"a position beyond the candidates", {{0, 0}, {0, 2}}, 2, "dialog position 2 of 2"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

engine::Worksheet Sheet(const std::string& csv) {
  auto parsed = engine::Worksheet::Parse(csv, "tutorialData");
  EXPECT_TRUE(parsed.sheet.has_value());
  return *parsed.sheet;
}

// The eleven columns of a table row. The text ends with a line break, so the tests can append
// their rows directly.
const char* kHeader =
    "ID,stage_id,dialog_text,retry_dialog_text,dialog_voice,retry_dialog_voice,dialog_position,dialog_texture,"
    "dialog_movie,active_object,proceed_id\n";

TEST_F(TutorialTableTest, ARefreshIsWholeOrNothing) {
  TutorialData d;
  // numberOfRow says how many rows the refresh takes and has to be set beforehand; the arrays
  // themselves start empty and are filled by the call.
  d.numberOfRow = 2;
  ASSERT_TRUE(d.UpdateStats(Sheet(std::string(kHeader) + "1,3,A,A,V1,V1,0,,,-1,9\n2,3,B,B,V2,V2,0,SP,,PF_LongName,0\n")));
  EXPECT_EQ(d.stage_idArray, (std::vector<int>{3, 3}));
  EXPECT_EQ(d.proceed_idArray, (std::vector<int>{9, 0}));
  EXPECT_EQ(d.dialog_textureArray, (std::vector<std::string>{"", "SP"}));

  // A full copy of the good state, so that the comparison after the failed refresh covers every
  // field and not just the ones named above.
  const TutorialData kept = d;
  // A proceed id that is no number in the second row: the first row is not taken either.
  EXPECT_FALSE(d.UpdateStats(Sheet(std::string(kHeader) + "1,4,C,C,V3,V3,0,,,-1,0\n2,4,D,D,V4,V4,0,,,-1,x\n")));
  EXPECT_TRUE(d == kept);

  // A table that holds no rows is left as it is.
  d.numberOfRow = 0;
  // With numberOfRow at 0 the refresh still reports success, but the sheet's stage 4 is not taken
  // over and the stages stay {3, 3}.
  EXPECT_TRUE(d.UpdateStats(Sheet(std::string(kHeader) + "1,4,C,C,V3,V3,0,,,-1,0\n")));
  EXPECT_EQ(d.stage_idArray, kept.stage_idArray);
}

struct BroomCase {
  float pitch, yaw;  // degrees: negative pitch tips the broom up
  Dir expected;
};

class BroomDirectionTest : public ::testing::TestWithParam<BroomCase> {};

// The broom's direction is first built relative to the player and then turned with the player, so
// the expected answer stays the same for each facing.
TEST_P(BroomDirectionTest, TheLargerDeviationDecides) {
  const auto& c = GetParam();
  const auto forward = engine::Quaternion::Euler(c.pitch, c.yaw, 0.0f) * engine::Vector3::forward();
  // Also for a player facing elsewhere: the direction is the player's own.
  for (float facing : {0.0f, 90.0f, -135.0f}) {
    const auto player = engine::Quaternion::Euler(0.0f, facing, 0.0f);
    EXPECT_EQ(TutorialPlayerMonitoringManager::BroomDirection(player, player * forward, 0.7f), c.expected)
        << "pitch " << c.pitch << " yaw " << c.yaw << " facing " << facing;
  }
}

// The last case sits close to the 0.7 passed in: tipped up by 45 degrees, the broom keeps a
// forward part of cos 45, about 0.707, and is still CENTER. At 60 degrees one way and 10 the other
// that part is about 0.49, and the 60 degree side gives the answer.
INSTANTIATE_TEST_SUITE_P(Angles, BroomDirectionTest,
                         ::testing::Values(BroomCase{-10.0f, 60.0f, Dir::RIGHT}, BroomCase{-10.0f, -60.0f, Dir::LEFT},
                                           BroomCase{-60.0f, 10.0f, Dir::UP}, BroomCase{60.0f, -10.0f, Dir::DOWN},
                                           BroomCase{10.0f, 0.0f, Dir::CENTER}, BroomCase{0.0f, -10.0f, Dir::CENTER},
                                           BroomCase{-10.0f, 0.0f, Dir::CENTER}, BroomCase{0.0f, 10.0f, Dir::CENTER},
                                           BroomCase{-45.0f, 0.0f, Dir::CENTER}));

// The power grows with the share of the hold completed: 1 of 2 seconds gives 127.5, cut to 127.
// Past the end, 2.4 of 2 would give 306 and is held at 255. A hold of zero length counts as
// complete and also gives 255.
TEST(TutorialHoldTest, TheVibrationNeverPassesFullStrength) {
  EXPECT_EQ(TutorialPlayerMonitoringManager::HoldHapticPower(0.0f, 2.0f), 0);
  EXPECT_EQ(TutorialPlayerMonitoringManager::HoldHapticPower(1.0f, 2.0f), 127);
  EXPECT_EQ(TutorialPlayerMonitoringManager::HoldHapticPower(2.01f, 2.0f), 255);
  // A long frame at the end of a hold.
  EXPECT_EQ(TutorialPlayerMonitoringManager::HoldHapticPower(1.9f + 0.5f, 2.0f), 255);
  EXPECT_EQ(TutorialPlayerMonitoringManager::HoldHapticPower(1.0f, 0.0f), 255);
}

// Scenes that are not lessons, such as a talk or a race map, have no next scene here and must give
// None.
TEST(TutorialExitTest, EachLessonLeadsToItsStage) {
  using S = SC_SceneType;
  const std::vector<std::pair<S, S>> cases = {
      {S::SC_Tutorial_00, S::SC_Tutorial_00_GamePlay}, {S::SC_Tutorial_01, S::SC_SinglePlayer_Map_01},
      {S::SC_Tutorial_02, S::SC_SinglePlayer_Map_02},  {S::SC_Tutorial_03, S::SC_SinglePlayer_Map_03},
      {S::SC_Tutorial_04, S::SC_SinglePlayer_Map_04_Hunt}, {S::SC_Tutorial_00_GoScene, S::None},
      {S::SC_SinglePlayer_Map_01, S::None},
  };
  for (const auto& [from, to] : cases) EXPECT_EQ(TutorialProgressManager::NextSceneOf(from), to) << engine::EnumName(from);
}

}  // namespace


namespace {

// Guards against shipped files edited by hand or a tool changed without writing its files anew.
// Without Python the test is skipped, not failed.
TEST(TutorialGeneratorTest, TheShippedFilesAreWhatTheToolWrites) {
  if (!testing_support::ToolOutput::PythonAvailable()) GTEST_SKIP() << "python3 is not available";
  testing_support::ToolOutput tool("tutorial_scenes.py");
  ASSERT_TRUE(tool.Run()) << tool.error();
  const std::vector<std::string> folders = {"data/story", "scenes", "templates/story"};
  // An empty string means that no difference was found in these folders. The file count below is
  // checked separately, so a tool that writes fewer or more than nine files fails as well.
  EXPECT_EQ(tool.FirstDifference(folders), "");
  EXPECT_EQ(tool.Written(folders).size(), 9u);
}

}  // namespace
