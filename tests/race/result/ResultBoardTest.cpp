// The result board's timeline after a race and after a hunt at its default durations, the
// reward listing, the confirmations and the first-clear panel.
#include <gtest/gtest.h>

#include <string>
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "race/hud/SingleRaceTimeDisplayInSprite.h"
#include "race/result/HuntKillCountDisplay.h"
#include "race/result/ResultSinglePlayerUIController.h"
#include "race/result/StageScoreView.h"
#include "race/result/TaskListView.h"
#include "support/EngineFixture.h"

namespace {

// The tests build a result board from bare objects, feed it a finished race or hunt, and step the
// frame clock to check when each block switches on. Build has to come first, since it creates the
// root and the panels, then Open hands over the results and calls Show. RunTo and ExpectAppearsAt
// move a shared clock forward from there, and the OK presses are made by calling the board's
// handlers directly. The small counter class stands in for the ghost-kill digits and keeps the
// last number it was given, so the count-up can be read.
class TestKillCounter : public engine::Component, public HuntKillCountDisplay {
 public:
  void SetNum(int n) override { shown = n; }
  // -1 means SetNum has not been called yet, which the hunt test needs to tell a counter that is
  // still waiting from one that already shows 0.
  int shown = -1;
};

class ResultBoardTest : public testing_support::EngineFixture {
 protected:
  // Without a parent the object goes under root, so Build must have created root before the first
  // call.
  engine::GameObject* Child(const char* name, engine::GameObject* parent = nullptr) {
    auto* o = engine::GameObject::Create(name, (parent ? parent : root)->transform());
    return o;
  }
  // Wires a whole board by hand and then initialises it. The race flag goes to Init and also picks
  // InitAtRace or InitAtHunt, so one layout serves both timelines.
  void Build(bool race) {
    root = engine::GameObject::Create("PF_ResultSinglePlayerUI");
    root->SetActive(false);
    b = root->AddComponent<ResultSinglePlayerUIController>();
    b->title = Child("Title");
    b->time = Child("Time");
    b->rank = Child("Rank");
    b->btnRetry = Child("RetryButton");
    b->btnNextAdventure = Child("NextAdventureButton");
    b->ghostKillsParent = Child("GhostKills");
    b->totalTimeAtHuntParent = Child("HuntTime");
    b->textNormalGhostKills = Child("Normal", b->ghostKillsParent.get());
    b->textRareGhostKills = Child("Rare", b->ghostKillsParent.get());
    normal = b->textNormalGhostKills->AddComponent<TestKillCounter>();
    rare = b->textRareGhostKills->AddComponent<TestKillCounter>();
    b->stageScoreView = Child("Score")->AddComponent<StageScoreView>();
    // The score panel and the task list get different heights, 1 and 2, so the swap checks can
    // tell which panel is back at its own place.
    b->stageScoreView->transform()->SetLocalPosition({0, 1, 0});
    auto* list = Child("Tasks")->AddComponent<TaskListView>();
    list->transform()->SetLocalPosition({0, 2, 0});
    for (int i = 0; i < 4; ++i) list->taskViews.push_back(Child("Task", list->gameObject())->AddComponent<TaskView>());
    b->taskListView = list;
    b->uiChangeIcon = Child("UIChangeIcon");
    // The swap control and the colliders start switched off, so finding them on later proves that
    // the board did it.
    b->uiChangeIcon->SetActive(false);
    b->boxColliderScoreAndTaskList = Child("BoxColliderScoreAndTaskList");
    b->boxColliderScoreAndTaskList->SetActive(false);
    for (int i = 0; i < 3; ++i) {
      auto* lap = Child("Lap", b->time.get())->AddComponent<SingleRaceTimeDisplayInSprite>();
      b->lapTimeTextArray.push_back(lap);
    }
    panel = Child("PF_RewardInThisTimePanel")->AddComponent<RewardInThisTimePanel>();
    panel->ItemsAtRace = Child("Race", panel->gameObject());
    panel->ItemsAtHunt = Child("Hunt", panel->gameObject());
    // Three lines for a race and two for a hunt. The number of lines sets when the total appears,
    // so the times expected in the tests depend on these counts.
    for (int i = 0; i < 3; ++i) panel->displayItemAtRaceArray.push_back(Child("Line", panel->ItemsAtRace.get()));
    for (int i = 0; i < 2; ++i) panel->displayItemAtHuntArray.push_back(Child("Line", panel->ItemsAtHunt.get()));
    panel->totalOmbraPointParent = Child("Total", panel->gameObject());
    panel->btnOk = Child("BtnOK", panel->gameObject());
    panelAnimator = Child("Button", panel->btnOk.get())->AddComponent<engine::Animator>();
    panel->btnOkCollider = Child("Collider", panel->btnOk.get());
    panel->btnOkCollider->SetActive(false);
    first = Child("PF_RewardInFirstTime")->AddComponent<RewardInFirstTime>();
    first->btnOk = Child("BtnOK", first->gameObject());
    first->btnOkCollider = Child("Collider", first->btnOk.get());
    first->btnOkCollider->SetActive(false);
    b->rewardInThisTimePanel = panel;
    b->rewardInFirstTimePanel = first;
    // Init runs after the fields and panels are wired, and the mode's own set-up follows it.
    b->Init(4, nullptr, nullptr, nullptr, race);
    if (race) b->InitAtRace();
    else b->InitAtHunt();
  }
  // Hands over the results of one run and shows the board. The race laps add up to the total
  // (41.23 + 42.22 + 59.99 = 143.44), and the object tagged Player is placed second, which the
  // race test reads back as playerRankNum 2. `stones` decides whether the first-clear panel is
  // expected after OK.
  void Open(bool race, int stones) {
    if (race) {
      ResultSinglePlayerUIController::Params p;
      p.lapTimes = {"41.23", "42.22", "59.99"};
      p.totalTime = "143.44";
      auto* player = Child("Player");
      player->SetTag("Player");
      p.rankDictionary = {{1, Child("CPU")}, {2, player}};
      b->SetParams(p);
    } else {
      b->SetGhostKills(12, 2);
      b->SetTotalTime(95.5f);
    }
    RewardInThisTimePanel::Params rp;
    rp.isRace = race;
    // Both reward panels get their contents before Show. No frame has been run at this point, so
    // time 0 of the clock is the moment of Show.
    b->InitRewardInThisTimePanel(rp);
    b->InitRewardInFirstTimePanel({stones});
    b->Show();
  }
  // Runs the frame clock to `seconds` after Show.
  void RunTo(double seconds) {
    // The small tolerance keeps rounding in the summed frame times from dropping the last frame. A
    // time already passed runs no frames, as the clock cannot go back.
    while (clock + kFrame <= seconds + 1e-9) {
      engine::Engine::Tick(kFrame);
      clock += kFrame;
    }
  }
  // This reads the object's own switch, not its parents', so a block inside a hidden parent can
  // still count as on.
  static bool On(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
  template <class T>
  static bool On(const engine::Ref<T>& c) {
    return c->gameObject()->activeSelf();
  }
  // Each block switches on in the first frame at or after its time, never before.
  template <class R>
  void ExpectAppearsAt(const R& block, double t, const char* what) {
    // Two frames of slack on each side absorb rounding to whole frames. Calls must follow in
    // rising time order: if the clock is already past t, the "before" check looks at a later state
    // and fails.
    RunTo(t - 2 * kFrame);
    EXPECT_FALSE(On(block)) << what << " before " << t;
    RunTo(t + 2 * kFrame);
    EXPECT_TRUE(On(block)) << what << " at " << t;
  }
  engine::GameObject* root = nullptr;
  ResultSinglePlayerUIController* b = nullptr;
  RewardInThisTimePanel* panel = nullptr;
  RewardInFirstTime* first = nullptr;
  engine::Animator* panelAnimator = nullptr;
  TestKillCounter* normal = nullptr;
  TestKillCounter* rare = nullptr;
  // Seconds since Show. Only RunTo advances it, so a test that ticks the engine directly would put
  // all later times out of step.
  double clock = 0;
};

TEST_F(ResultBoardTest, RaceTimelineAtTheDefaultDurations) {
  Build(true);
  Open(true, 0);
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(b->playerRankNum, 2);
  // Every lap of a three-lap race is placed by its time.
  for (auto& lap : b->lapTimeTextArray) EXPECT_FLOAT_EQ(lap->transform()->localPosition().x, 0.006f);
  ExpectAppearsAt(b->title, 6.0, "title");
  ExpectAppearsAt(b->time, 7.0, "time");
  ExpectAppearsAt(b->rank, 8.0, "rank");
  ExpectAppearsAt(b->stageScoreView, 9.0, "score");
  ExpectAppearsAt(b->taskListView, 10.0, "tasks");
  // Once the tasks are up, the score panel has moved to its hiding place, which is why the first
  // swap further down brings the score back and not the tasks.
  EXPECT_EQ(b->stageScoreView->transform()->localPosition(), b->scoreLocalPositionAtHide);
  ExpectAppearsAt(b->rewardInThisTimePanel, 11.0, "reward panel");
  // Listing from the end of the pop-in (11.15): a line every 0.2 s, each interval ending on
  // the first frame at or after it (15 frames), the total 0.4 s after the last line.
  const double line = 15 * kFrame;
  ExpectAppearsAt(panel->displayItemAtRaceArray[0], 11.15 + line, "line 1");
  ExpectAppearsAt(panel->displayItemAtRaceArray[2], 11.15 + 3 * line, "line 3");
  // The hunt half of the panel stays off in a race.
  EXPECT_FALSE(On(panel->ItemsAtHunt));
  ExpectAppearsAt(panel->totalOmbraPointParent, 11.15 + 3 * line + 0.4, "total");
  EXPECT_TRUE(On(panel->btnOkCollider));
  EXPECT_TRUE(panelAnimator->GetBool("isOpen"));
  ExpectAppearsAt(b->uiChangeIcon, 12.5, "swap control");
  EXPECT_TRUE(On(b->boxColliderScoreAndTaskList));

  b->SwapScoreAndTaskList();  // the first swap brings the score panel back
  EXPECT_EQ(b->stageScoreView->transform()->localPosition(), (engine::Vector3{0, 1, 0}));
  EXPECT_EQ(b->taskListView->transform()->localPosition(), b->taskListLocalPositionAtHide);
  // The second swap undoes the first, so the task list returns to the height Build gave it.
  b->SwapScoreAndTaskList();
  EXPECT_EQ(b->taskListView->transform()->localPosition(), (engine::Vector3{0, 2, 0}));

  // No stones: OK leads to the buttons a second later, never to the first-clear panel.
  b->OnClickBtnOKInRewardInThisTimePanel();
  EXPECT_FALSE(On(panel->btnOkCollider));
  // The click itself takes no time on the clock, so the following waits count from the press.
  const double ok = clock;
  ExpectAppearsAt(b->btnRetry, ok + 1.0, "retry");
  EXPECT_TRUE(On(b->btnNextAdventure));
  EXPECT_FALSE(On(b->rewardInThisTimePanel));
  // Four more seconds leave time for a late first-clear panel to show up if the zero stones were
  // ignored.
  RunTo(ok + 5.0);
  EXPECT_FALSE(On(b->rewardInFirstTimePanel));
}

TEST_F(ResultBoardTest, HuntTimelineCountsTheGhostsUpAndTheFirstClearPanelComesWithStones) {
  Build(false);
  Open(false, 3);
  EXPECT_EQ(b->playerRankNum, 1);
  ExpectAppearsAt(b->title, 6.0, "title");
  ExpectAppearsAt(b->totalTimeAtHuntParent, 7.0, "hunt time");
  EXPECT_FALSE(On(b->time));
  ExpectAppearsAt(b->ghostKillsParent, 8.0, "ghost kills");
  EXPECT_FALSE(On(b->rank));
  ExpectAppearsAt(b->stageScoreView, 9.0, "score");
  // This moment falls inside the count-up, so the normal counter must be strictly between 0 and
  // its final 12.
  RunTo(9.15);
  EXPECT_GT(normal->shown, 0);
  EXPECT_LT(normal->shown, 12);
  EXPECT_EQ(rare->shown, -1);  // the rare counter waits for the normal one
  ExpectAppearsAt(b->taskListView, 10.0, "tasks");
  RunTo(10.2);
  EXPECT_EQ(normal->shown, 12);
  EXPECT_FALSE(On(panel->ItemsAtRace));
  const double line = 15 * kFrame;
  // Two hunt lines take 30 frames where three race lines take 45, so the total comes one interval
  // earlier than in a race.
  ExpectAppearsAt(panel->displayItemAtHuntArray[1], 11.15 + 2 * line, "hunt line 2");
  ExpectAppearsAt(panel->totalOmbraPointParent, 11.15 + 2 * line + 0.4, "total");
  RunTo(12.2);
  EXPECT_EQ(rare->shown, 2);

  b->OnClickBtnOKInRewardInThisTimePanel();
  const double ok = clock;
  ExpectAppearsAt(b->rewardInFirstTimePanel, ok + 1.0, "first-clear panel");
  // With stones to show, the buttons wait for the second OK instead of coming one second after the
  // first.
  EXPECT_FALSE(On(b->btnRetry));
  // The panel's OK collider is checked a little after the panel appears, and the press is made
  // only once it is on.
  RunTo(ok + 1.3);
  EXPECT_TRUE(On(first->btnOkCollider));
  b->OnClickBtnOKInRewardInFirstTimePanel();
  const double ok2 = clock;
  ExpectAppearsAt(b->btnNextAdventure, ok2 + 1.0, "buttons");
  EXPECT_FALSE(On(b->rewardInFirstTimePanel));
}

}  // namespace
