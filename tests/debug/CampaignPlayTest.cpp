// The whole single-player campaign from a new save, as `broom --campaign` plays it through the
// controllers: the title, the avatar, the opening, the tutorial chain, every episode's talks,
// lessons and stages from the map, the brooms bought and flown, the cup with every partner,
// the final episode and the ending. The chain of scene changes is checked, not the talks'
// lines, which the story may rewrite.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "debug/CampaignRun.h"
#include "debug/driver/BuiltInPlans.h"
#include "debug/harness/PlanHarness.h"
#include "engine/LocalTime.h"

namespace {

std::string Name(const char* format, int n) {
  char out[64];
  std::snprintf(out, sizeof out, format, n);
  return out;
}

// The child scenes the campaign moves through, in order ("A => B" lines; a room's lighting
// scene by its prefix, a cup race's map by the prefix its three maps share).
std::vector<std::string> CampaignChain() {
  std::vector<std::string> chain = {"GameInstance => MS_TitleScreen_en_US",
                                    "MS_TitleScreen_en_US => MS_AvatarSelect_en_US",
                                    "MS_AvatarSelect_en_US => MS_Opning_en_US",
                                    "MS_Opning_en_US => MS_Adventure_en_US",
                                    "SC_Tutorial_00_GoScene => SC_Tutorial_00",
                                    "SC_Tutorial_00 => SC_Tutorial_00_GamePlay",
                                    "SC_Tutorial_00_GamePlay => SC_Tutorial_00_ReturnScene",
                                    "SC_Tutorial_00_ReturnScene => SC_MyRoom_LIGHTING_02_Noon"};
  for (int ep = 1; ep <= 12; ++ep) {
    const std::string go = Name("SC_Episode_%02d_GoScene", ep), back = Name("SC_Episode_%02d_ReturnScene", ep);
    const bool hunt = ep == 4 || ep == 6 || ep == 8;
    const std::string map = Name(hunt ? "SC_SinglePlayer_Map_%02d_Hunt" : "SC_SinglePlayer_Map_%02d", ep);
    chain.push_back("SC_MyRoom_LIGHTING_02_Noon => " + go);
    if (ep <= 4) {
      const std::string lesson = Name("SC_Tutorial_%02d", ep);
      chain.push_back(go + " => " + lesson);
      chain.push_back(lesson + " => " + map);
    } else {
      chain.push_back(go + " => " + map);
    }
    chain.push_back(map + " => " + back);
    chain.push_back(back + " => SC_MyRoom_LIGHTING_02_Noon");
  }
  for (int partner = 1; partner <= 7; ++partner) {
    const std::string back = Name("SC_Episode_%02d_ReturnScene", 14 + partner);
    chain.push_back("driver: cup partner " + std::to_string(partner));
    chain.push_back("SC_MyRoom_LIGHTING_02_Noon => SC_SinglePlayer_Map_1");
    chain.push_back("=> " + back);
    chain.push_back(back + (partner < 7 ? " => SC_MyRoom_LIGHTING_02_Noon" : " => SC_Episode_14_GoScene"));
  }
  chain.insert(chain.end(), {"SC_Episode_14_GoScene => SC_SinglePlayer_Map_14",
                             "SC_SinglePlayer_Map_14 => SC_Episode_14_ReturnScene",
                             "MS_Adventure_en_US => MS_Ending_SinglePlayer_en_US", "driver: ending watched, 258."});
  return chain;
}

class CampaignPlayTest : public testing_support::PlanFixture {
 protected:
  void TearDown() override {
    engine::LocalTime::SetProvider(nullptr);
    PlanFixture::TearDown();
  }
};

TEST_F(CampaignPlayTest, FromANewSaveTheCampaignPlaysThroughEveryEpisodeAndTheCupToTheEndingAndTheTitle) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the whole campaign is played in the optimised build; the first hour covers it here";
#endif
  engine::LocalTime::SetProvider([] { return engine::LocalClock{12, 30, 0}; });
  const auto run = RunPlan(driver::CampaignPlanText(), {}, 9000);
  ASSERT_TRUE(run.ok()) << run;
  testing_support::ExpectInOrder(run, CampaignChain());
  EXPECT_EQ(run.CountLogged("MasterSceneLoad failed"), 0);
  EXPECT_EQ(run.CountLogged("driver: talk SC_"), 35) << "every talk of the campaign, each once";
  EXPECT_EQ(run.CountLogged(" done, 0 lines"), 0) << "a talk that leads into the next is not taken for that one";
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_Ending_SinglePlayer_en_US => MS_TitleScreen_en_US"));

  SaveDataManager* save = GameInstance::SaveDataManager();
  EXPECT_TRUE(save->IsFirstTutorialClear());
  for (int stage = 1; stage <= 12; ++stage) EXPECT_EQ(save->GetStageClearCount(stage), 1) << "stage " << stage;
  EXPECT_EQ(save->GetStageClearCount(13), 7) << "the cup, once with each partner";
  EXPECT_TRUE(save->IsAllPartnersJoinedInLumethCup());
  for (int broom : {3, 6, 9, 12, 15, 18, 19}) EXPECT_TRUE(save->HasBroom(broom)) << "broom " << broom;
  EXPECT_EQ(GameInstance::BroomSettingStatusManager()->GetEquipedID()[0], 19);
  // The seven brooms' prices are all that was spent; what the results paid, less that, is held.
  const testing_support::PointsLedger points = testing_support::Points(run);
  EXPECT_EQ(testing_support::PointsPaidInShop(run), 375 + 750 + 1125 + 1500 + 1875 + 2250 + 2375);
  EXPECT_EQ(points.spent, testing_support::PointsPaidInShop(run));
  EXPECT_GT(points.earned, points.spent);
  EXPECT_EQ(save->GetCurrency()[0], points.earned - points.spent);
  EXPECT_EQ(save->GetCurrency()[1], testing_support::StonesEarned(run));
}

}  // namespace
