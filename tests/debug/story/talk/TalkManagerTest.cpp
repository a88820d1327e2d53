// The conversation runner in the shipped talk scenes, with script rows of the test's own and a
// fake choice panel: branches, player moves, blocking, leaving once, and the hand menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/save/SaveDataManager.h"
#include "engine/Find.h"
#include "engine/vr/VRRuntime.h"
#include "story/talk/AdventureGlobalMenuController.h"
#include "story/talk/TalkManager.h"
#include "debug/story/talk/TalkTestRows.h"
#include "tests/debug/story/talk/LoadedTalk.h"

namespace {

using Talk::TalkManager;
using Talk::TalkScriptData;

class FakeChoices : public engine::Component, public Talk::ChoicePanel {
 public:
  void SetManager(TalkManager*) override {}
  void Init() override { waiting = false; }
  void SetChoices(const std::string& a, const std::string& b, const std::string& c) override {
    shown = {a, b, c};
    waiting = true;
  }
  bool IsWaitingChoice() const override { return waiting; }
  void ResetPanel() override { waiting = false; }
  std::vector<std::string> shown;
  bool waiting = false;
};

class TalkManagerTest : public story_testing::TalkScene {
 protected:
  // Rows of stage 1's going-out talk; a line's text is "r" and its id.
  static TalkDataControl Line(int id, int speaker = 1, int position = 1) {
    TalkDataControl r = talk_test::MirtLine(id, id);
    r.name_id = speaker;
    r.position = position;
    return r;
  }
  static TalkDataControl Choice(int id, int c1, int c2, int c3, int unionId) {
    TalkDataControl r = Line(id, 0, 0);
    r.text_id = 0;
    r.choice1_text_id = 9001;
    r.choice1_go_to_id = c1;
    r.choice2_text_id = 9002;
    r.choice2_go_to_id = c2;
    r.choice3_text_id = 9003;
    r.choice3_go_to_id = c3;
    r.union_id = unionId;
    return r;
  }

  // The rows' texts, and the three choices' texts "choice 1" to "choice 3".
  static void UseScript(std::vector<TalkDataControl> rows) {
    TalkScene::UseScript(std::move(rows));
    TalkScriptData& d = TalkScriptData::Instance();
    for (int k = 1; k <= 3; ++k) d.text.talkDataTextList.push_back({9000 + k, "c", "choice " + std::to_string(k)});
  }

  // The talk, its choices answered through the fake panel.
  void OpenTalk(SC_SceneType child = SC_SceneType::SC_Episode_01_GoScene) {
    TalkScene::OpenTalk(child);
    if (!talk) return;
    if (auto* holder = engine::GameObject::Find("AdvChoicesManager")) {
      choices = holder->AddComponent<FakeChoices>();
      talk->_advChoicesManager = InterfaceOf<Talk::ChoicePanel>(choices);
    }
  }


  // The rows whose lines have been shown, in order.
  std::vector<std::string> LinesShown() const {
    std::vector<std::string> out;
    for (const auto& line : log.Texts())
      if (line.rfind("SetNewData Text:", 0) == 0) out.push_back(line.substr(16));
    return out;
  }
  int Count(const std::string& text) const {
    const auto lines = log.Texts();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }

  FakeChoices* choices = nullptr;
};

struct BranchCase {
  int choice;
  std::vector<std::string> lines;
};

class TalkBranchTest : public TalkManagerTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(TalkBranchTest, TheChosenBranchRunsAndJoinsAtTheUnion) {
  UseScript({Line(10), Choice(20, 30, 40, 50, 60), Line(30), Line(31), Line(40), Line(41), Line(50), Line(60)});
  OpenTalk();
  RunSeconds(2.2);  // the first row comes 2 s after the start
  PullTrigger();
  RunSeconds(1.6);
  PullTrigger();  // past r10 to the choice row
  ASSERT_NE(choices, nullptr);
  ASSERT_TRUE(choices->waiting);
  EXPECT_EQ(choices->shown[0], "choice 1");
  talk->ChooseNext(GetParam().choice);
  for (int i = 0; i < 4; ++i) {
    RunSeconds(1.6);
    PullTrigger();
  }
  std::vector<std::string> expected = {"r10"};
  expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
  auto shown = LinesShown();
  shown.resize(std::min(shown.size(), expected.size()));
  EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(Choices, TalkBranchTest,
                         ::testing::Values(BranchCase{0, {"r30", "r31", "r60"}}, BranchCase{1, {"r40", "r41", "r60"}},
                                           BranchCase{2, {"r50", "r60"}}),
                         [](const ::testing::TestParamInfo<BranchCase>& info) {
                           return "Choice" + std::to_string(info.param.choice);
                         });

TEST_F(TalkManagerTest, TheSpeakerAndTheListenersAreStagedByTheirRules) {
  TalkDataControl pelva = Line(10, 2, 0);  // silent: it only stages Pelva and turns serious mode on
  pelva.text_id = 0;
  pelva.active_object = "SeriousMode_On";
  TalkDataControl mirt = Line(11, 1, 1);
  mirt.motion_id = 3;
  mirt.face_id = 1;
  TalkDataControl gretbot = Line(12, 9, 2);
  gretbot.active_object = "SeriousMode_Off";
  UseScript({pelva, mirt, gretbot, Line(13, 3, 0), Line(14, 1, 1)});
  OpenTalk();
  auto animator = [&](int id) { return talk->advCharactorControllerDictionary.at(id).get(); };
  auto fires = [&](int id) { return animator(id)->TriggerCount("Fire"); };
  auto at = [&](int id) { return talk->GetCharacterByID(id)->transform()->position(); };
  ASSERT_NE(talk->GetPositionByID(2), nullptr);

  RunSeconds(2.1);  // r10 turns serious mode on for r11's staging
  ASSERT_EQ(LinesShown(), (std::vector<std::string>{"r11"}));
  struct Listener {
    int id, motion, face;
  };
  for (const Listener& l : {Listener{2, 2, 6}, Listener{3, 1, 6}, Listener{5, 1, 6}, Listener{7, 1, 6},
                            Listener{8, 2, 8}, Listener{9, 2, 6}}) {
    SCOPED_TRACE("listener " + std::to_string(l.id));
    EXPECT_EQ(animator(l.id)->GetInteger("Motion"), l.motion);
    EXPECT_EQ(animator(l.id)->GetInteger("Facial"), l.face);
    EXPECT_TRUE(animator(l.id)->GetBool("isSerious"));
  }
  EXPECT_EQ(animator(1)->GetInteger("Motion"), 3);
  EXPECT_EQ(animator(1)->GetInteger("Facial"), 1);
  EXPECT_TRUE(animator(1)->GetBool("isSerious"));
  EXPECT_EQ(animator(10)->GetInteger("Motion"), 1);  // the mascot's broom keeps its set-up pose
  EXPECT_FALSE(animator(10)->GetBool("isSerious"));
  RunSeconds(1.6);  // Mirt's fade has ended at stand point 1

  const engine::Vector3 gretbotBefore = at(9);
  ASSERT_GT(engine::Vector3::Distance(gretbotBefore, talk->GetPositionByID(2)->position()), 0.1f);
  const int gretbotFires = fires(9);
  PullTrigger();  // r12: Gretbot is named at a new stand point
  EXPECT_LT(engine::Vector3::Distance(at(9), gretbotBefore), 1e-4f);
  EXPECT_EQ(fires(9), gretbotFires + 1);
  RunSeconds(1.6);

  const int orvyFires = fires(3);
  talk->GetPositionByID(0)->SetPosition({1.0f, -20.0f, 3.0f});  // a stand point below the floor
  PullTrigger();  // r13: Orvy goes below the floor at once, without a fade or a trigger
  EXPECT_TRUE(talk->GetCharacterByID(3)->activeSelf());
  EXPECT_LT(engine::Vector3::Distance(at(3), {1.0f, -20.0f, 3.0f}), 1e-4f);
  EXPECT_EQ(fires(3), orvyFires);
  EXPECT_EQ(animator(1)->GetInteger("Motion"), 2);  // serious mode is off again
  EXPECT_EQ(animator(1)->GetInteger("Facial"), 0);
  EXPECT_FALSE(animator(1)->GetBool("isSerious"));
  RunSeconds(1.6);

  const engine::Vector3 mirtBefore = at(1);
  const int mirtFires = fires(1);
  PullTrigger();  // r14: Mirt where she already stands: no fade, so her trigger comes at once
  EXPECT_EQ(fires(1), mirtFires + 1);
  EXPECT_LT(engine::Vector3::Distance(at(1), mirtBefore), 1e-4f);
  EXPECT_EQ(LinesShown(), (std::vector<std::string>{"r11", "r12", "r13", "r14"}));
}

TEST_F(TalkManagerTest, AMoveToANewStandPointWipesPlacesAndGoesOnOnce) {
  TalkDataControl move = Line(20, 0, 2);
  move.text_id = 0;
  UseScript({Line(10), move, Line(30), Line(40)});
  OpenTalk();
  RunSeconds(2.2);
  RunSeconds(1.6);
  PullTrigger();  // to the move
  EXPECT_GT(talk->currentBlockerTimer, 6.0f);
  EXPECT_TRUE(talk->LockControles);
  engine::Transform* point = talk->GetPositionByID(2);
  ASSERT_NE(point, nullptr);
  engine::Transform* rig = gm()->PlayerObject->transform();
  EXPECT_GT(engine::Vector3::Distance(rig->position(), point->position()), 0.5f);
  RunSeconds(2.1);
  EXPECT_NEAR(rig->position().x, point->position().x, 1e-3f);
  EXPECT_NEAR(rig->position().z, point->position().z, 1e-3f);
  EXPECT_EQ(LinesShown(), (std::vector<std::string>{"r10"}));
  RunSeconds(1.0);  // 3 s after the move the next row runs by itself
  EXPECT_EQ(LinesShown(), (std::vector<std::string>{"r10", "r30"}));
  RunSeconds(3.0);
  EXPECT_EQ(LinesShown(), (std::vector<std::string>{"r10", "r30"}));
}

TEST_F(TalkManagerTest, AMoveOvertakenByAnotherAdvanceDoesNotAdvanceAgain) {
  TalkDataControl move = Line(20, 0, 2);
  move.text_id = 0;
  UseScript({Line(10), move, Line(30), Line(40)});
  OpenTalk();
  RunSeconds(3.8);
  PullTrigger();
  RunSeconds(1.0);
  talk->AutoRunNext();  // a scripted object moves on first
  RunSeconds(3.0);
  EXPECT_EQ(LinesShown(), (std::vector<std::string>{"r10", "r30"}));
}

TEST_F(TalkManagerTest, TheConversationIsLeftOnce) {
  UseScript({Line(10), Choice(20, 30, 40, -1, 50), Line(30), Line(40), Line(50)});
  OpenTalk();
  RunSeconds(3.8);
  PullTrigger();  // to the choice row
  ASSERT_TRUE(choices->waiting);
  talk->ChooseNext(0);  // r30
  RunSeconds(1.6);
  PullTrigger();  // r40 is skipped to the union r50
  RunSeconds(1.6);
  const int loads = Count("MasterSceneLoad 開始");
  PullTrigger();  // past the last line: the conversation ends
  EXPECT_TRUE(talk->isLeaving);
  EXPECT_EQ(Count("MasterSceneLoad 開始"), loads + 1);
  // A second trigger in the fade, a late choice or a scripted advance request nothing more.
  PullTrigger();
  talk->ChooseNext(1);
  talk->RunNextEvent();
  talk->AutoRunNext();
  EXPECT_EQ(Count("MasterSceneLoad 開始"), loads + 1);
  EXPECT_EQ(LinesShown(), (std::vector<std::string>{"r10", "r30", "r50"}));
  RunUntilLoaded();
  EXPECT_TRUE(log.Contains("SC_Episode_01_GoScene => SC_Tutorial_01"));
}

TEST_F(TalkManagerTest, HoldingTheTriggerLeavesAndRoutesLikeTheEnd) {
  UseScript({Line(10), Line(20), Line(30)});
  OpenTalk();
  RunSeconds(3.8);
  const int loads = Count("MasterSceneLoad 開始");
  engine::VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, engine::VRHand::Right, 1.0f);
  RunSeconds(2.5);
  EXPECT_FALSE(talk->isLeaving);
  RunSeconds(0.7);
  EXPECT_TRUE(talk->isLeaving);
  engine::VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, engine::VRHand::Right, 0.0f);
  RunFrames(2);
  EXPECT_EQ(Count("MasterSceneLoad 開始"), loads + 1);
  RunUntilLoaded();
  EXPECT_TRUE(log.Contains("SC_Episode_01_GoScene => SC_Tutorial_01"));
}

TEST_F(TalkManagerTest, AnUnknownJumpGoesOnAndABadSpeakerIsSkipped) {
  TalkDataControl stranger = Line(20, 42, 1);
  UseScript({Line(10), Choice(15, 99, 98, -1, 97), stranger, Line(30)});
  OpenTalk();
  RunSeconds(3.8);
  PullTrigger();
  talk->ChooseNext(0);
  RunSeconds(0.1);
  EXPECT_EQ(LinesShown(), (std::vector<std::string>{"r10", "r30"}));
  EXPECT_TRUE(log.ContainsSubstring("no row with id 99"));
  EXPECT_TRUE(log.ContainsSubstring("names speaker 42"));
}

TEST_F(TalkManagerTest, TheTutorialReturnMarksTheFirstTutorialDoneAndGoesHome) {
  OpenTalk(SC_SceneType::SC_Tutorial_00_ReturnScene);
  auto* menu = engine::FindObjectOfType<Talk::AdventureGlobalMenuController>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isTutorial);
  talk->GotoNextScene();
  auto* save = GameInstance::SaveDataManager().get();
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->IsFirstTutorialClear());
}

}  // namespace
