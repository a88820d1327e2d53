// The task lines of a stage and how the rows show them.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include "core/localize/LocalizeManager.h"
#include "core/localize/TextContainer.h"
#include "core/masterdata/StageChallenge.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/GameObject.h"
#include "race/result/TaskListView.h"
#include "support/EngineFixture.h"

namespace {

// These tests follow a stage's tasks from the master table to the rows on screen. The first
// fixture fills a column-wise table from small row records, installs a few made-up texts, and
// checks the lines that CreateTaskLines builds for a stage. The second builds a list of three task
// rows and a completion row, passes it lines or cleared flags, and reads back texts, icons and
// animator flags. The two halves share no state, so a failure points either at building the lines
// or at showing them.
struct Row {
  int stage;
  int points;
  int stones;
  const char* message;
  float time = 0;
  int rank = 0;
  float ring = 0;
  float ghosts = 0;
};

class TaskListTest : public testing_support::EngineFixture {
 protected:
  // Installs one text per known message in the form "[KEY {0}]", so an expected line proves both
  // which key was looked up and how its argument was formatted. GameInstance must hold the
  // localize manager before any lines are created.
  void SetUp() override {
    EngineFixture::SetUp();
    lm = engine::GameObject::Create("LocalizeManager")->AddComponent<LocalizeManager>();
    nlohmann::json rows = nlohmann::json::array();
    int id = 1300;
    for (const char* key : {"MENU_LABEL_CHALLENGE_RACE_SECONDS", "MENU_LABEL_CHALLENGE_RACE_PLACE",
                            "MENU_LABEL_CHALLENGE_RACE_RING_PASSING_RATE", "MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT"})
      rows.push_back({{"intId", id++}, {"stringId", key}, {"description", ""}, {"text", std::string("[") + key + " {0}]"}});
    auto texts = TextContainer::Parse(nlohmann::json{{"locale", "en_US"}, {"textDataList", rows}}.dump());
    // Stops the set-up here if the texts do not parse, so a null container never reaches the
    // manager.
    ASSERT_TRUE(texts);
    lm->textContainerList = {texts};
    GameInstance::SetForTest(lm);
  }
  // GameInstance is cleared before the base fixture shuts down, because it was given a manager
  // that lives on an object made by this fixture.
  void TearDown() override {
    GameInstance::Clear();
    EngineFixture::TearDown();
  }
  // The table keeps one array per column, and the same index across them forms one row. Each call
  // must therefore push to every column used here, or later rows would mix values from different
  // tasks.
  void Add(const Row& r) {
    table.stageIDArray.push_back(r.stage);
    table.challengeNoArray.push_back(0);
    table.ombrapointArray.push_back(r.points);
    table.magicStoneArray.push_back(r.stones);
    table.object_TimeArray.push_back(r.time);
    table.object_RankArray.push_back(r.rank);
    table.object_RingSecureRatioArray.push_back(r.ring);
    table.object_ghostCountArray.push_back(r.ghosts);
    table.object_messageArray.push_back(r.message);
  }
  LocalizeManager* lm = nullptr;
  StageChallenge table;
};

TEST_F(TaskListTest, LinesOfAStageAreFoundByItsIdAndFormatTheirArgument) {
  // Stage 2's rows come first, so a position-based lookup would read the wrong ones.
  Add({2, 50, 0, "MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT", 0, 0, 0, 12.0f});
  Add({2, 0, 3, "MENU_LABEL_CHALLENGE_RACE_RING_PASSING_RATE", 0, 0, 80.5f});
  Add({2, 10, 5, "UNKNOWN_MESSAGE"});
  Add({1, 100, 0, "MENU_LABEL_CHALLENGE_RACE_SECONDS", 95.0f});
  Add({1, 0, 2, "MENU_LABEL_CHALLENGE_RACE_PLACE", 0, 2});
  Add({1, 0, 0, "MENU_LABEL_CHALLENGE_RACE_RING_PASSING_RATE", 0, 0, 70.0f});

  // The table has stage 2 at indexes 0 to 2 and stage 1 at 3 to 5, while `line` counts within the
  // stage. 95 seconds reads 01:35, and a whole rate drops its decimals (70.0 gives 70) while 80.5
  // keeps them. A reward with no points counts as stones, even when the stones are 0 too.
  const struct {
    int stage;
    int line;
    const char* name;
    TaskView::ItemType type;
    int amount;
  } cases[] = {
      {1, 0, "[MENU_LABEL_CHALLENGE_RACE_SECONDS 01:35]", TaskView::ItemType::OmbraPoint, 100},
      {1, 1, "[MENU_LABEL_CHALLENGE_RACE_PLACE 2]", TaskView::ItemType::MagicStone, 2},
      {1, 2, "[MENU_LABEL_CHALLENGE_RACE_RING_PASSING_RATE 70]", TaskView::ItemType::MagicStone, 0},
      {2, 0, "[MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT 12]", TaskView::ItemType::OmbraPoint, 50},
      {2, 1, "[MENU_LABEL_CHALLENGE_RACE_RING_PASSING_RATE 80.5]", TaskView::ItemType::MagicStone, 3},
      // An unknown message leaves the text empty but keeps the reward; both rewards: points.
      {2, 2, "", TaskView::ItemType::OmbraPoint, 10},
  };
  for (const auto& c : cases) {
    const auto lines = TaskListView::CreateTaskLines(table, c.stage, {true, false, true});
    ASSERT_EQ(lines.size(), 3u);
    const auto& l = lines[static_cast<size_t>(c.line)];
    EXPECT_EQ(l.taskName, c.name) << c.stage << "/" << c.line;
    EXPECT_EQ(l.itemType, c.type) << c.stage << "/" << c.line;
    EXPECT_EQ(l.itemAmount, c.amount) << c.stage << "/" << c.line;
    EXPECT_EQ(l.isClear, c.line != 1);
  }
  // An unknown stage gives no lines and a log entry, and empty cleared flags are accepted with it.
  EXPECT_TRUE(TaskListView::CreateTaskLines(table, 7, {}).empty());
  EXPECT_TRUE(log.ContainsSubstring("StageChallenge: stage 7 has no rows"));
}

class TaskRowsTest : public testing_support::EngineFixture {
 protected:
  // Builds four rows. Indexes 0 to 2 are the tasks and index 3 is the completion row, which starts
  // hidden so the tests can see it being switched on.
  void SetUp() override {
    EngineFixture::SetUp();
    list = engine::GameObject::Create("TaskList")->AddComponent<TaskListView>();
    for (int i = 0; i < 4; ++i) {
      auto* row = engine::GameObject::Create("Task", list->transform());
      auto* v = row->AddComponent<TaskView>();
      v->animator = row->AddComponent<engine::Animator>();
      v->taskNameText = engine::GameObject::Create("Name", row->transform())->AddComponent<engine::TextMesh>();
      v->itemAmountText = engine::GameObject::Create("Amount", row->transform())->AddComponent<engine::TextMesh>();
      v->itemIconRenderer = engine::GameObject::Create("Icon", row->transform())->AddComponent<engine::SpriteRenderer>();
      // The order matters: the points icon comes first and the stones icon second, and the icon
      // checks rely on that mapping.
      v->itemSprites = {point, stone};
      list->taskViews.push_back(v);
    }
    list->taskViews[3]->gameObject()->SetActive(false);
  }
  TaskView& Row(int i) { return *list->taskViews[static_cast<size_t>(i)]; }
  bool Param(int i, const char* name) { return Row(i).animator->GetBool(name); }
  TaskListView* list = nullptr;
  engine::SpritePtr point = std::make_shared<engine::Sprite>("point");
  engine::SpritePtr stone = std::make_shared<engine::Sprite>("stone");
};

TEST_F(TaskRowsTest, SoftCurrencyZeroShowsTheStonesAndAnEmptyAmountWhenBothAreZero) {
  list->Init();
  list->SetParams({{false, "a", TaskView::ItemType::MagicStone, 3},
                   {true, "b", TaskView::ItemType::OmbraPoint, 200},
                   {false, "c", TaskView::ItemType::MagicStone, 0}});
  EXPECT_EQ(Row(0).itemIconRenderer->sprite, stone);
  EXPECT_EQ(Row(0).itemAmountText->text(), "3");
  EXPECT_EQ(Row(1).itemIconRenderer->sprite, point);
  EXPECT_EQ(Row(1).itemAmountText->text(), "200");
  // An amount of 0 is shown as no text at all rather than as "0".
  EXPECT_EQ(Row(2).itemAmountText->text(), "");
  // A row is either clear or normal, so setting one flag must leave the other off.
  EXPECT_TRUE(Param(1, "isClear"));
  EXPECT_FALSE(Param(1, "isNormal"));
  EXPECT_TRUE(Param(0, "isNormal"));
  // Unscaled time keeps the row animations running even while the game's time scale is 0.
  EXPECT_EQ(Row(0).animator->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
  EXPECT_EQ(Row(3).taskNameText->text(), "");  // three lines leave the completion row alone
}

TEST_F(TaskRowsTest, CompletionRowShowsAtOnceWhenAllWereClearedBefore) {
  // These flags describe what was cleared before this run, so the finished look is set directly
  // and no clear animation is asked for.
  list->StateSettingAtShow({true, true, true});
  EXPECT_TRUE(Row(3).gameObject()->activeSelf());
  EXPECT_EQ(Row(3).taskNameText->text(), "Complete!");
  EXPECT_TRUE(Param(3, "isClearComplete"));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Param(i, "isClear"));
}

TEST_F(TaskRowsTest, RowsClearedInThisRunAnimateAndTheLastOpenOnesCompleteTheList) {
  // The earlier flags and those of this run together cover all three tasks: the first was done
  // before, the other two just now. The completion row has to stay hidden until its own call
  // below.
  list->StateSettingAtShow({true, false, false});
  EXPECT_FALSE(Row(3).gameObject()->activeSelf());
  list->StartClearAnimation({false, true, true});
  // A task cleared in an earlier run must not play its clear animation again.
  EXPECT_FALSE(Param(0, "isNormalToClear"));
  EXPECT_TRUE(Param(1, "isNormalToClear"));
  EXPECT_TRUE(Param(2, "isNormalToClear"));
  list->CompleteViewStartClearAnimation();
  EXPECT_TRUE(Param(3, "isNormalToClearComplete"));
  EXPECT_TRUE(Row(3).gameObject()->activeSelf());
}

}  // namespace
