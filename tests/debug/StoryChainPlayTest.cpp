// The campaign's talk scenes in order, each loaded as its predecessor asks and read to its end
// by the driver, with the save as the stages leave it; each leads where the campaign goes next.
#include <gtest/gtest.h>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Enum.h"
#include "story/talk/TalkManager.h"
#include "story/talk/TalkScriptData.h"

#include <map>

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

// The voices a reader who always takes the first answer hears in a talk, in order: the rows
// walked by the runner's own jump and skip rules.
std::vector<std::string> FirstAnswerVoices(int stage, int part) {
  Talk::TalkScriptData data;
  EXPECT_TRUE(data.LoadFrom(Talk::TalkScriptData::DefaultFolder()));
  const auto rows = Talk::TalkManager::ResolveRows(data, stage, part, false);
  std::map<int, size_t> indexOf;
  for (size_t i = 0; i < rows.size(); ++i) indexOf.emplace(rows[i].id, i);
  std::vector<std::string> out;
  int skip = -1, join = 0;
  for (size_t i = 0; i < rows.size();) {
    const auto& row = rows[i];
    if (skip >= 0 && row.id >= skip && row.id < join) {
      i = indexOf.at(join);
      skip = -1;
      continue;
    }
    if (!row.text.empty() && !row.voiceFileName.empty()) out.push_back("PlaySE:" + row.voiceFileName);
    if (row.union_id > 0) {
      skip = row.choice2_go_to_id >= row.choice1_go_to_id ? row.choice2_go_to_id : -1;
      join = row.union_id;
      i = indexOf.at(row.choice1_go_to_id);
      continue;
    }
    ++i;
  }
  return out;
}

class StoryCampaignChainTest : public testing_support::PlanFixture {};

// One game from the opening's request to the ending's: each talk in campaign order is asked
// for as its predecessor asks (the opening, the stage's result board, the room's map pin, the
// cup race), read to its end by the driver, and its exit request checked; between talks the
// save changes as the stages and the cup leave it.
TEST_F(StoryCampaignChainTest, TheWholeStoryIsReadInCampaignOrder) {
  StartAt({"MS_Adventure_ja_JP", "SC_Tutorial_00_GoScene"});
  SaveDataManager* save = GameInstance::SaveDataManager().get();
  ASSERT_NE(save, nullptr);
  int talks = 0;
  for (const ChainStep& step : Campaign()) {
    SCOPED_TRACE(step.scene);
    // What the stages before this talk left in the save.
    for (int s = 1; s <= step.clearedUpTo; ++s)
      if (save->CheckStageClearCount(s) == 0) save->SetStageClearCount(s, 1);
    const int episode = step.scene.rfind("SC_Episode_", 0) == 0 ? std::stoi(step.scene.substr(11, 2)) : 0;
    if (episode >= 15) save->SetPartnersJoinedInLumethCup(episode - 14, true);  // that partner's first cup race
    if (talks > 0) {
      auto child = engine::EnumParse<SC_SceneType>(step.scene);
      ASSERT_TRUE(child.has_value());
      gm()->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, *child, true);
      ASSERT_TRUE(RunUntilLoaded(120));
    }
    const int from = static_cast<int>(log.Lines().size());
    const auto run = Play("talk\n", 600);
    ASSERT_TRUE(run.ok()) << run;
    ASSERT_TRUE(RunUntilLoaded(120));
    const auto texts = log.Texts();
    int at = from;
    const bool tutorial = step.scene.rfind("SC_Tutorial_00", 0) == 0;
    for (const std::string& voice :
         FirstAnswerVoices(tutorial ? 0 : episode, step.scene.find("Return") != std::string::npos ? 1 : 0)) {
      const int found = log.IndexOf(voice, at);
      ASSERT_GE(found, 0) << voice << " was not heard (in order)";
      at = found + 1;
    }
    bool asked = false;
    for (size_t i = static_cast<size_t>(from); i < texts.size() && !asked; ++i)
      asked = texts[i].find(step.scene + " => " + step.next) != std::string::npos;
    EXPECT_TRUE(asked) << "expected " << step.scene << " => " << step.next;
    ++talks;
  }
  EXPECT_EQ(talks, 35);
  EXPECT_TRUE(save->IsAllPartnersJoinedInLumethCup());
}

// Two talks in a row (a cup partner's coming-home talk leads straight into the final going-out
// talk): the second `talk` waits for the next conversation instead of taking the one leaving.
TEST_F(StoryCampaignChainTest, ATalkStepAfterATalkReadsTheNextConversation) {
  const auto run = RunPlan("talk\ntalk\n", {"MS_Adventure_ja_JP", "SC_Episode_18_ReturnScene", [] {
                             SaveDataManager* save = GameInstance::SaveDataManager().get();
                             for (int p = 1; p <= 7; ++p) save->SetPartnersJoinedInLumethCup(p, true);
                           }},
                           600);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("SC_Episode_18_ReturnScene => SC_Episode_14_GoScene")) << run;
  EXPECT_FALSE(run.Logged("driver: talk SC_Episode_18_ReturnScene done, 0 lines")) << run;
  EXPECT_TRUE(run.Logged("driver: talk SC_Episode_14_GoScene done, ")) << run;
  RunUntilLoaded();  // the second talk is left; its scene change follows
  EXPECT_TRUE(log.ContainsSubstring("SC_Episode_14_GoScene => SC_SinglePlayer_Map_14"));
}

}  // namespace
