// The tutorial lessons played through by the driver as a person would, each into the stage it
// teaches, the first tutorial's whole chain from its talk to the private room, and a lesson
// passed with nothing but timed trigger taps.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Find.h"
#include "engine/vr/InputTimeline.h"
#include "story/tutorial/TutorialProgressManager.h"

namespace {

std::string Voice(int stage, int step) {
  char name[64];
  std::snprintf(name, sizeof name, "TutorialProgressManager: voice VOD_TUTORIAL%02d_%02d", stage, step);
  return name;
}

// Every step's voice once, in step order.
void ExpectVoicesInOrder(const testing_support::PlanRun& run, int stage, int steps) {
  std::size_t at = 0;
  for (int step = 1; step <= steps; ++step) {
    const std::string voice = Voice(stage, step);
    while (at < run.log.size() && run.log[at].find(voice) == std::string::npos) ++at;
    ASSERT_LT(at, run.log.size()) << voice << " missing or out of order";
    EXPECT_EQ(run.CountLogged(voice), 1) << voice;
  }
}

struct Lesson {
  int stage;
  int steps;
  const char* map;
  const char* setUp;
};

class TutorialLessonPlayTest : public testing_support::PlanFixture, public ::testing::WithParamInterface<Lesson> {};

TEST_P(TutorialLessonPlayTest, TheLessonIsPlayedIntoItsStage) {
  const Lesson& l = GetParam();
  char child[32];
  std::snprintf(child, sizeof child, "SC_Tutorial_%02d", l.stage);
  // Playing what comes goes on into the stage's race; the run's time ends it there.
  const auto run = RunPlan("play\n", {"MS_Tutorial_ja_JP", child}, 45);
  ASSERT_TRUE(run.refused.empty() && run.failures.empty()) << run;
  ExpectVoicesInOrder(run, l.stage, l.steps);
  EXPECT_TRUE(run.Logged("MS_Tutorial_en_US => MS_SinglePlayer_Gameplay_en_US")) << run;
  EXPECT_TRUE(run.Logged(std::string(child) + " => " + l.map)) << run;
  EXPECT_TRUE(run.Logged(l.setUp)) << run;
  EXPECT_TRUE(run.Logged("driver: tutorial " + std::string(child) + " done, " + std::to_string(l.steps) + " steps"));
  EXPECT_EQ(run.CountLogged("driver: step "), l.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, TutorialLessonPlayTest,
    ::testing::Values(Lesson{1, 19, "SC_SinglePlayer_Map_01", "SingleRaceSceneManager: set-up done: RACE, stage 1"},
                      Lesson{2, 3, "SC_SinglePlayer_Map_02", "SingleRaceSceneManager: set-up done: RACE, stage 2"},
                      Lesson{3, 4, "SC_SinglePlayer_Map_03", "SingleRaceSceneManager: set-up done: RACE, stage 3"},
                      Lesson{4, 2, "SC_SinglePlayer_Map_04_Hunt", "SingleRaceSceneManager: set-up done: HUNT, stage 4"}),
    [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

class TutorialChainPlayTest : public testing_support::PlanFixture {};

TEST_F(TutorialChainPlayTest, TheFirstTutorialRunsFromItsTalkToThePrivateRoom) {
  const auto run = RunPlan("play\n", {"MS_Adventure_ja_JP", "SC_Tutorial_00_GoScene"}, 600);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("SC_Tutorial_00_GoScene => SC_Tutorial_00")) << run;
  ExpectVoicesInOrder(run, 0, 36);
  EXPECT_TRUE(run.Logged("SC_Tutorial_00 => SC_Tutorial_00_GamePlay")) << run;
  EXPECT_TRUE(run.Logged("SingleRaceSceneManager: free flight")) << run;
  EXPECT_TRUE(run.Logged("=> SC_Tutorial_00_ReturnScene")) << run;
  EXPECT_TRUE(run.Logged("MS_Adventure_en_US => MS_MyRoom_en_US")) << run;
  SaveDataManager* save = GameInstance::SaveDataManager();
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->IsFirstTutorialClear());
  // The driver stood at 1.55 m when its broom call (step 4) succeeded.
  EXPECT_NEAR(save->GetStartHeadHight(), 1.55f - 0.08f, 1e-4f);
}

class TutorialTapsPlayTest : public testing_support::PlanFixture {
 protected:
  // Trigger taps of the wand hand from `first` seconds on, one every `every` seconds, each
  // followed by a second one `again` seconds later when that is above 0.
  static std::string Taps(int count, double first, double every, double again) {
    std::string text = "0 head 0 1.55 0  0 0 0\n0 pose left -0.15 1.0 0.35  0 0 0\n0 pose right 0.2 1.05 0.3  0 0 0\n";
    char line[64];
    for (int i = 0; i < count; ++i) {
      const double t = first + every * i;
      std::snprintf(line, sizeof line, "%.3f tap right trigger\n", t);
      text += line;
      if (again > 0) {
        std::snprintf(line, sizeof line, "%.3f tap right trigger\n", t + again);
        text += line;
      }
    }
    return text;
  }
  void PlayTimeline(const std::string& text) {
    std::string error;
    auto timeline = engine::InputTimeline::Parse(text, "taps", &error);
    ASSERT_TRUE(timeline.has_value()) << error;
    timeline->Play();
  }
};

TEST_F(TutorialTapsPlayTest, ATapEveryThreeSecondsPassesTheRaceLesson) {
  StartAt({"MS_Tutorial_ja_JP", "SC_Tutorial_01"});
  PlayTimeline(Taps(19, 1.0, 3.0, 0.0));
  ASSERT_TRUE(RunUntil([&] { return log.ContainsSubstring("SC_Tutorial_01 => SC_SinglePlayer_Map_01"); }, 72 * 70));
}

TEST_F(TutorialTapsPlayTest, ATapInsideTheSettleTimeDoesNotAdvance) {
  StartAt({"MS_Tutorial_ja_JP", "SC_Tutorial_01"});
  // Each step gets a second tap half a second after the one that passed it.
  PlayTimeline(Taps(6, 1.0, 3.0, 0.5));
  RunSeconds(1.0 + 3.0 * 6);
  auto* lesson = engine::FindObjectOfType<TutorialProgressManager>();
  ASSERT_NE(lesson, nullptr);
  EXPECT_EQ(lesson->nowSteopNo, 6);
}

}  // namespace
