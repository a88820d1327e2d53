// The campaign's talk scenes in order, each loaded as its predecessor asks and read to its end
// by the driver, with the save as the stages leave it; each leads where the campaign goes next.
#include <gtest/gtest.h>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/harness/PlanHarness.h"

namespace {

struct ChainStep {
  std::string scene;
  int clearedUpTo;      // stages 1..n cleared once
  bool allPartners;     // every cup partner joined
  std::string next;     // the child scene the talk asks for (a prefix for the room's lighting)
};

std::vector<ChainStep> Campaign() {
  std::vector<ChainStep> out = {{"SC_Tutorial_00_GoScene", 0, false, "SC_Tutorial_00"},
                                {"SC_Tutorial_00_ReturnScene", 0, false, "SC_MyRoom_LIGHTING_02_Noon"}};
  char go[64], back[64], map[64], lesson[64];
  for (int ep = 1; ep <= 12; ++ep) {
    std::snprintf(go, sizeof go, "SC_Episode_%02d_GoScene", ep);
    std::snprintf(back, sizeof back, "SC_Episode_%02d_ReturnScene", ep);
    std::snprintf(map, sizeof map, ep == 4 || ep == 6 || ep == 8 ? "SC_SinglePlayer_Map_%02d_Hunt" : "SC_SinglePlayer_Map_%02d", ep);
    std::snprintf(lesson, sizeof lesson, "SC_Tutorial_%02d", ep);
    // The first four stages are taught before their first race.
    out.push_back({go, ep - 1, false, ep <= 4 ? lesson : map});
    out.push_back({back, ep, false, "SC_MyRoom_LIGHTING_"});
  }
  // The cup: each partner's first cup race comes home to that partner's talk; the last one,
  // with every partner joined, leads to the final going-out talk.
  for (int ep = 15; ep <= 21; ++ep) {
    std::snprintf(back, sizeof back, "SC_Episode_%02d_ReturnScene", ep);
    out.push_back({back, 13, ep == 21, ep == 21 ? "SC_Episode_14_GoScene" : "SC_MyRoom_LIGHTING_"});
  }
  out.push_back({"SC_Episode_14_GoScene", 13, true, "SC_SinglePlayer_Map_14"});
  out.push_back({"SC_Episode_14_ReturnScene", 14, true, "None"});
  return out;
}

class StoryChainPlayTest : public testing_support::PlanFixture, public ::testing::WithParamInterface<ChainStep> {};

TEST_P(StoryChainPlayTest, TheTalkIsReadAndLeadsOn) {
  const ChainStep& step = GetParam();
  testing_support::PlanStart start{"MS_Adventure_ja_JP", step.scene, [step] {
                                     SaveDataManager* save = GameInstance::SaveDataManager().get();
                                     if (!save) return;
                                     for (int s = 1; s <= step.clearedUpTo; ++s) save->SetStageClearCount(s, 1);
                                     if (step.clearedUpTo > 0) save->ClearFirstTutorial();
                                     for (int p = 1; p <= 7; ++p) save->SetPartnersJoinedInLumethCup(p, step.allPartners);
                                   }};
  const auto run = RunPlan("talk\n", start, 400);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("driver: talk " + step.scene + " done, ")) << run;
  RunUntilLoaded();  // the talk is left; its scene change follows
  EXPECT_TRUE(log.ContainsSubstring(step.scene + " => " + step.next)) << "expected " << step.next;
}

INSTANTIATE_TEST_SUITE_P(Campaign, StoryChainPlayTest, ::testing::ValuesIn(Campaign()),
                         [](const ::testing::TestParamInfo<ChainStep>& info) { return info.param.scene; });

}  // namespace
