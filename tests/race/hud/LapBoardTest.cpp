// The lap-time board: rows found by name, the carousel's forms lap by lap, and the hunt's
// single time.
#include <gtest/gtest.h>

#include <string>
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "race/hud/SingleRaceTimeDisplaySecondVer.h"
#include "race/hud/SingleRaceTimeDisplaySecondVerAtHunt.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Builds the lap-time boards out of bare objects, feeds them laps and times, and compares what
// they show. MakeDisplay makes one time display, MakeBoard puts one in each named row, and Shown
// turns the sprites switched on back into text, so times are compared as strings. Init has to run
// before a board is used, as it finds the rows. A change of lap is a gradual turn, so the tests
// let 0.6 seconds pass before measuring angles and sizes.
SingleRaceTimeDisplayInSprite* MakeDisplay(engine::Transform* parent, const char* name) {
  auto* root = GameObject::Create(name, parent);
  auto* d = root->AddComponent<SingleRaceTimeDisplayInSprite>();
  // Each sprite is named after its digit, and Shown depends on this to read the time back.
  for (int i = 0; i < 10; ++i) d->numSpriteArray.push_back(std::make_shared<engine::Sprite>(std::to_string(i)));
  auto place = [root](const char* n) {
    return GameObject::Create(n, root->transform())->AddComponent<engine::SpriteRenderer>();
  };
  // Digits are stored from the right: 0 and 1 are the hundredths, 2 and 3 the seconds, 4 and 5 the
  // minutes.
  for (int i = 0; i < 6; ++i) d->displayNumSpriteArray.push_back(place("Digit"));
  d->colonSprite = place("Colon");
  d->pointSprite = place("Point");
  d->hyphenSprite = place("Hyphen");
  return d;
}

// The time a display shows, or "-" for the placeholder dash.
std::string Shown(const SingleRaceTimeDisplayInSprite* d) {
  auto on = [](const engine::Ref<engine::SpriteRenderer>& r) { return r->gameObject()->activeSelf(); };
  // The point is part of every time, so with it off the display holds either the dash or nothing.
  if (!on(d->pointSprite)) return on(d->hyphenSprite) ? "-" : "";
  std::string s;
  auto digit = [&](int i) {
    // A digit switched off is skipped, which is how 75.5 seconds reads as 1:15.50 with no leading
    // zero.
    if (on(d->displayNumSpriteArray[i])) s += d->displayNumSpriteArray[i]->sprite->name;
  };
  digit(5);
  digit(4);
  if (on(d->colonSprite)) s += ":";
  digit(3);
  digit(2);
  s += ".";
  digit(1);
  digit(0);
  return s;
}

class LapBoardTest : public testing_support::EngineFixture {
 protected:
  // Rows are found by name, numbered from 1 under the border object, so these names must match
  // what Init looks for. The lap panels are assigned directly instead.
  SingleRaceTimeDisplaySecondVer* MakeBoard(int rows) {
    auto* go = GameObject::Create("PF_SingleRaceTimeDisplaySecondVer");
    board = go->AddComponent<SingleRaceTimeDisplaySecondVer>();
    auto* border = GameObject::Create("InGameLapLapBorder", go->transform());
    for (int i = 1; i <= rows; ++i) {
      auto* row = GameObject::Create("InGameLapLap" + std::to_string(i), border->transform());
      MakeDisplay(row->transform(), "PF_InGame_LapDisplay");
    }
    board->lapNumPanel1On = GameObject::Create("Lap1On", go->transform());
    board->lapNumPanel1Off = GameObject::Create("Lap1Off", go->transform());
    board->lapNumPanel2On = GameObject::Create("Lap2On", go->transform());
    board->lapNumPanel2Off = GameObject::Create("Lap2Off", go->transform());
    for (int i = 3; i <= rows; ++i) {
      // The first two laps have fields of their own, so index 0 of the extra lists belongs to lap
      // 3.
      board->extraLapNumPanelOn.push_back(GameObject::Create("LapOn", go->transform()));
      board->extraLapNumPanelOff.push_back(GameObject::Create("LapOff", go->transform()));
    }
    return board;
  }
  float Angle(const engine::Ref<GameObject>& g) const {
    float y = g->transform()->localEulerAngles().y;
    // Euler angles are read back as 0 to 360; this maps them to -180 to 180, so that 330 compares
    // as -30.
    return y > 180.0f ? y - 360.0f : y;
  }
  SingleRaceTimeDisplaySecondVer* board = nullptr;
};

TEST_F(LapBoardTest, TwoLapBoardTurnsToEachLapAndLightsItsPanel) {
  MakeBoard(2);
  board->Init(nullptr);
  ASSERT_EQ(board->RowCount(), 2);
  EXPECT_EQ(Shown(board->lapTimeTextArray[0].get()), "00.00");
  EXPECT_EQ(Shown(board->lapTimeTextArray[1].get()), "-");
  const struct {
    // Lap 1 comes again after lap 2, to show that the board also turns back to the same form.
    int lap;
    float border, row1, row2, scale1, scale2;
  } cases[] = {{1, -30, 10, -60, 1.1f, 0.8f}, {2, 30, 60, -10, 0.8f, 1.1f}, {1, -30, 10, -60, 1.1f, 0.8f}};
  for (const auto& c : cases) {
    board->ChangeFormToMatchLap(c.lap);
    RunSeconds(0.6);
    EXPECT_NEAR(Angle(board->border), c.border, 0.1f) << c.lap;
    EXPECT_NEAR(Angle(board->lapTimeParentArray[0]), c.row1, 0.1f) << c.lap;
    EXPECT_NEAR(Angle(board->lapTimeParentArray[1]), c.row2, 0.1f) << c.lap;
    EXPECT_NEAR(board->lapTimeParentArray[0]->transform()->localScale().x, c.scale1, 1e-4f);
    EXPECT_NEAR(board->lapTimeParentArray[1]->transform()->localScale().y, c.scale2, 1e-4f);
    // The on and off panels of a lap must be opposites, so both are checked for each lap.
    EXPECT_EQ(board->lapNumPanel1On->activeSelf(), c.lap == 1);
    EXPECT_EQ(board->lapNumPanel1Off->activeSelf(), c.lap != 1);
    EXPECT_EQ(board->lapNumPanel2On->activeSelf(), c.lap == 2);
    EXPECT_EQ(board->lapNumPanel2Off->activeSelf(), c.lap != 2);
  }
  EXPECT_TRUE(log.ContainsSubstring("ChangeFormToMatchLap()：2"));
}

TEST_F(LapBoardTest, ThreeLapRaceMovesTheCarouselThroughEveryLap) {
  MakeBoard(3);
  board->Init(nullptr);
  // Laps not yet finished stay at 0 in the list, which keeps its full length of three throughout.
  std::vector<float> laps(3, 0.0f);
  board->ChangeFormToMatchLap(1);
  const float lapLength[] = {41.5f, 39.25f, 38.0f};
  for (int lap = 1; lap <= 3; ++lap) {
    // Lap 1 was already set before the loop, so the call is made from lap 2 on.
    if (lap > 1) board->ChangeFormToMatchLap(lap);
    RunSeconds(0.6);
    laps[static_cast<size_t>(lap - 1)] = lapLength[lap - 1];
    board->UpdateDisplay(laps);
    for (int row = 0; row < 3; ++row) {
      // The row in progress is the one nearest the player and the largest.
      const float angle = std::abs(Angle(board->lapTimeParentArray[static_cast<size_t>(row)]));
      if (row == lap - 1) {
        // The row in progress is turned by at most 10 degrees and the others by at least 60, with
        // 0.1 of tolerance on each limit.
        EXPECT_LE(angle, 10.1f) << lap;
        EXPECT_NEAR(board->lapTimeParentArray[static_cast<size_t>(row)]->transform()->localScale().x, 1.1f, 1e-4f);
      } else {
        EXPECT_GE(angle, 59.9f) << lap << " " << row;
      }
      const bool lit = row == 0 ? board->lapNumPanel1On->activeSelf()
                       : row == 1 ? board->lapNumPanel2On->activeSelf()
                                  : board->extraLapNumPanelOn[0]->activeSelf();
      EXPECT_EQ(lit, row == lap - 1) << lap << " " << row;
    }
  }
  EXPECT_EQ(Shown(board->lapTimeTextArray[0].get()), "41.50");
  EXPECT_EQ(Shown(board->lapTimeTextArray[1].get()), "39.25");
  EXPECT_EQ(Shown(board->lapTimeTextArray[2].get()), "38.00");
}

TEST_F(LapBoardTest, LapsBeyondTheBoardAreLeftOutAndChangeNothing) {
  MakeBoard(2);
  board->Init(nullptr);
  board->ChangeFormToMatchLap(1);
  RunSeconds(0.6);
  // Four times go to a board with two rows; the surplus must be dropped without writing past the
  // last row.
  board->UpdateDisplay({12.0f, 13.0f, 14.0f, 15.0f});
  EXPECT_EQ(Shown(board->lapTimeTextArray[0].get()), "12.00");
  // With two rows the valid laps are 1 and 2, so these values lie just outside both ends, plus a
  // negative one.
  for (int lap : {0, 3, -1}) board->ChangeFormToMatchLap(lap);
  // Waiting as long as a real turn takes would expose one started by mistake; the border must
  // still be at lap 1's -30.
  RunSeconds(0.6);
  EXPECT_NEAR(Angle(board->border), -30.0f, 0.1f);
  EXPECT_TRUE(board->lapNumPanel1On->activeSelf());
}

TEST_F(LapBoardTest, ABoardWithoutRowsWarnsAndIgnoresUpdates) {
  auto* go = GameObject::Create("Empty");
  auto* empty = go->AddComponent<SingleRaceTimeDisplaySecondVer>();
  // With no row objects to find, Init logs a warning, and the calls after it must cope with an
  // empty board.
  empty->Init(nullptr);
  empty->UpdateDisplay({1.0f, 2.0f});
  empty->ChangeFormToMatchLap(1);
  EXPECT_TRUE(log.ContainsSubstring("no lap rows"));
}

TEST_F(LapBoardTest, HuntBoardShowsTheFirstLapTime) {
  auto* go = GameObject::Create("PF_SingleRaceTimeDisplaySecondVerAtHunt");
  auto* hunt = go->AddComponent<SingleRaceTimeDisplaySecondVerAtHunt>();
  hunt->lapTime = MakeDisplay(go->transform(), "Time");
  hunt->Init();
  EXPECT_EQ(Shown(hunt->lapTime.get()), "00.00");
  // 75.5 is one minute and 15.5 seconds; the second entry is ignored, as this board has a single
  // display.
  hunt->UpdateDisplay({75.5f, 3.0f});
  EXPECT_EQ(Shown(hunt->lapTime.get()), "1:15.50");
  // An empty list has no first lap to read, so the last time stays on show.
  hunt->UpdateDisplay({});
  EXPECT_EQ(Shown(hunt->lapTime.get()), "1:15.50");
}

}  // namespace
