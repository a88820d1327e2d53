// The countdown board of a shipped stage, counted down through the game: one picture at a
// time, each in its own second with its signal, and the board gone after the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sceneflow/GameManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "race/opening/SingleRaceStartManager.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/ToolOutput.h"
#include "support/debug/GameFixture.h"

namespace {

// Runs a stage's countdown in the game and samples the board once per frame until it goes
// inactive. Seen reduces the board to a string of visible picture names, which the test compares
// with time windows on the animator's clip, collecting mismatches instead of stopping at the
// first. The stage must be loaded and the board active before sampling begins. A separate test
// compares the race templates with the output of the Python tool.
constexpr const char* kPictures[] = {"Count_3", "Count_2", "Count_1", "Count_Go"};

class CountdownBoardTest : public testing_support::GameFixture {
 protected:
  // The pictures a person sees on the board: shown and not faded out.
  static std::string Seen(engine::GameObject* board) {
    std::string out;
    for (const char* name : kPictures) {
      engine::Transform* t = board->transform()->Find(name);
      // A missing child counts as not seen, so it turns up later as a wrong picture in its window.
      if (!t || !t->gameObject()->activeInHierarchy()) continue;
      auto* sprite = t->gameObject()->GetComponent<engine::SpriteRenderer>();
      // Names are joined by a space, so "Count_3 Count_2" means two pictures at once, and the
      // count test searches for that space.
      if (sprite && sprite->color.a > 0.01f) out += (out.empty() ? "" : " ") + std::string(name);
    }
    return out;
  }
};

TEST_F(CountdownBoardTest, TheRaceTemplatesAreWhatTheirToolWrites) {
  if (!testing_support::ToolOutput::PythonAvailable()) GTEST_SKIP() << "python3 is not available";
  testing_support::ToolOutput tool("stage_board_templates.py");
  ASSERT_TRUE(tool.Run()) << tool.error();
  EXPECT_EQ(tool.FirstDifference({"templates/race"}), "");
}

TEST_F(CountdownBoardTest, EachPictureShowsAloneInItsSecondOfTheCount) {
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, SC_SceneType::SC_SinglePlayer_Map_01, true);
  ASSERT_TRUE(RunUntilLoaded(60));
  auto* sm = engine::FindObjectOfType<SingleRaceSceneManager>();
  ASSERT_NE(sm, nullptr);
  SingleRaceStartManager* start = sm->startManager.get();
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->singleRaceStartManagerAnimation.get(), nullptr);
  engine::GameObject* board = start->singleRaceStartManagerAnimation->gameObject();
  // Hidden with nothing on it until the pre-race sequence ends.
  EXPECT_EQ(Seen(board), "");
  ASSERT_TRUE(RunUntil([&] { return board->activeInHierarchy(); }, 72 * 120));
  auto* animator = board->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);

  // What is seen at every frame of the count, by the clip's time.
  struct Seconds {
    // The gaps between windows leave room for the changeovers: at 1.4 s either Count_3 or a blank
    // board passes, but two pictures together still fail.
    double from, to;
    const char* seen;
  } expected[] = {{0.0, 0.45, ""},           {0.55, 1.2, "Count_3"}, {1.55, 2.2, "Count_2"},
                  {2.55, 3.2, "Count_1"},    {3.55, 4.15, "Count_Go"}};
  std::vector<std::string> wrong;
  bool released = false, startedInTheGoSecond = false;
  double time = 0;
  while (board->activeInHierarchy() && time < 6) {
    // Normalized time is scaled by a clip length of 4.5 s, so 0.4 becomes 1.8 s, inside the
    // Count_2 window. A clip of another length would shift every window.
    time = animator->CurrentStateNormalizedTime() * 4.5;
    const std::string seen = Seen(board);
    if (seen.find(' ') != std::string::npos) wrong.push_back(std::to_string(time) + " s: " + seen + " at once");
    for (const Seconds& s : expected)
      if (time >= s.from && time <= s.to && seen != s.seen)
        wrong.push_back(std::to_string(time) + " s: \"" + seen + "\" instead of \"" + s.seen + "\"");
    // Only the first frame with the race started is judged, against the picture sampled in that
    // same frame.
    if (sm->isRaceStart && !released) {
      released = true;
      startedInTheGoSecond = seen == "Count_Go";
      EXPECT_NEAR(time, 3.5, 0.05) << "the race is released with the start picture";
    }
    RunFrames(1);
  }
  std::string first;
  for (size_t i = 0; i < wrong.size() && i < 6; ++i) first += "\n  " + wrong[i];
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " frames show the wrong pictures, the first:" << first;
  EXPECT_TRUE(released);
  EXPECT_TRUE(startedInTheGoSecond);
  EXPECT_FALSE(board->activeSelf()) << "the board is hidden once its clip has ended";
  // The time is the last sample taken while the board was active, so leaving the loop through its
  // 6 s limit fails here too.
  EXPECT_NEAR(time, 4.5, 0.05);
}

}  // namespace
