// A choice row of a shipped talk scene answered through the wand: the hovered button sounds
// once per entry and grows, the trigger over the second button keeps it alone a second and
// then takes its branch, and the trigger over nothing changes nothing.
#include <gtest/gtest.h>

#include "debug/story/talk/TalkTestRows.h"
#include "engine/Find.h"
#include "tests/debug/room/RoomPlay.h"
#include "story/talk/AdvChoicesManager.h"
#include "story/talk/TalkManager.h"
#include "story/talk/TalkScriptData.h"

namespace {

using Talk::TalkScriptData;

// Each test starts with the choice row already waiting for its answer, then works only through the
// wand and reads the outcome from the buttons, the sounds heard and the log.
class TalkChoicePointerTest : public room_test::RoomPlay {
 protected:
  static TalkDataControl Row(int id, int text) { return talk_test::MirtLine(id, text); }
  void SetUp() override {
    RoomPlay::SetUp();
    // A choice with three answers, a line per branch and the line they join at.
    TalkDataControl choice = Row(10, 0);
    // The choice row has neither speaker nor text; its three answers lead to the rows with ids 20,
    // 30 and 40.
    choice.name_id = 0;
    choice.choice1_text_id = 101;
    choice.choice1_go_to_id = 20;
    choice.choice2_text_id = 102;
    choice.choice2_go_to_id = 30;
    choice.choice3_text_id = 103;
    choice.choice3_go_to_id = 40;
    choice.union_id = 50;
    TalkScriptData& d = TalkScriptData::Instance();
    // The rows replace the script before the talk scene is loaded, so the talk meets the choice as
    // its first row.
    d.control.talkDataControlList = {choice, Row(20, 20), Row(30, 30), Row(40, 40), Row(50, 50)};
    d.text.talkDataTextList = {{101, "一", "one"}, {102, "二", "two"}, {103, "三", "three"}, {20, "r20", "r20"},
                               {30, "r30", "r30"}, {40, "r40", "r40"}, {50, "r50", "r50"}};
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    gm()->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_01_GoScene, true);
    ASSERT_TRUE(RunUntilLoaded());
    panel = engine::FindObjectOfType<Talk::AdvChoicesManager>(true);
    ASSERT_NE(panel, nullptr);
    // A finished load does not mean that the first row has run, so the set-up also waits for the
    // panel itself.
    ASSERT_TRUE(RunUntil([&] { return panel->IsWaitingChoice(); }, 72 * 5));
    RunFrames(2);
  }
  engine::GameObject* Button(int k) const { return panel->choices[static_cast<size_t>(k)].get(); }
  // A missing button counts as hidden.
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (auto& c : panel->choices) out.push_back(c && c->activeSelf());
    return out;
  }
  float Scale(int k) const { return Button(k)->transform()->localScale().x; }
  // Points the wand at empty air well above the panel.
  void AimAtNothing() {
    // The target is measured from the wand's own ray origin, not from the panel.
    engine::Transform* origin = pointer()->rayCreater.get();
    const engine::Vector3 up = origin->position() + engine::Vector3{0, 5, -1};
    AimAtPoint(Button(0), up);
    RunFrames(2);
  }
  // The release is part of the pull: without it the axis would stay down and a later pull would
  // not be a new press.
  void PullTrigger() {
    engine::VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, dominant(), 1.0f);
    RunFrames(2);
    engine::VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, dominant(), 0.0f);
    RunFrames(1);
  }
  Talk::AdvChoicesManager* panel = nullptr;
};

TEST_F(TalkChoicePointerTest, AHoveredButtonSoundsOncePerEntryAndGrows) {
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
  // Drops sounds from the set-up, so the counts below belong to this test. They add up: 1 after
  // the first entry, 2 after the second.
  ClearHeard();
  ASSERT_TRUE(AimAt(Button(0)));
  RunFrames(20);
  EXPECT_EQ(Heard("SE_Room_Hover"), 1) << "one sound while the ray rests on the button";
  EXPECT_FLOAT_EQ(Scale(0), 1.2f);
  AimAtNothing();
  EXPECT_FLOAT_EQ(Scale(0), 1.0f) << "leaving shrinks it back";
  ASSERT_TRUE(AimAt(Button(0)));
  RunFrames(5);
  EXPECT_EQ(Heard("SE_Room_Hover"), 2) << "a second entry sounds again";
}

TEST_F(TalkChoicePointerTest, TheTriggerOverNothingChangesNothing) {
  AimAtNothing();
  PullTrigger();
  // Longer than the second a chosen button stays up, so a press taken by mistake would have ended
  // the wait by now.
  RunSeconds(1.5);
  EXPECT_TRUE(panel->IsWaitingChoice());
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(log.ContainsSubstring("ChooseNext"));
}

TEST_F(TalkChoicePointerTest, TheSecondButtonStaysAloneASecondThenItsBranchRuns) {
  ASSERT_TRUE(AimAt(Button(1)));
  ClearHeard();
  PullTrigger();
  RunFrames(2);
  EXPECT_EQ(Heard("SE_Room_OK"), 1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  // All colliders go off, the chosen button's too, so it cannot be pressed again while it is
  // shown.
  for (auto& col : panel->btnCols) EXPECT_FALSE(col->enabled()) << "no second press";
  // Stops just short of the second; the 0.4 s further down then carries the test past it.
  RunSeconds(0.9);
  EXPECT_TRUE(panel->IsWaitingChoice()) << "the chosen button is shown a second";
  EXPECT_FLOAT_EQ(panel->pivot->localScale().x, 1.0f);
  RunSeconds(0.4);
  EXPECT_FALSE(panel->IsWaitingChoice());
  // The second button is choice 1, counted from 0. Its target is id 30, which sits at index 2 of
  // the rows 10, 20, 30, 40, 50, so the talk jumps there and shows "r30".
  EXPECT_TRUE(log.Contains("ChooseNext: 1"));
  EXPECT_TRUE(log.ContainsSubstring("IndexJump || index:2"));
  ASSERT_TRUE(RunUntil([&] { return log.Contains("SetNewData Text:r30"); }, 72 * 3));
  // The first branch comes earlier in the list, so its absence shows that the talk jumped rather
  // than ran on to the next row.
  EXPECT_FALSE(log.Contains("SetNewData Text:r20"));
}

}  // namespace
