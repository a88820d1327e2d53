// The two twins of the single-player master scene build without errors and hold the objects
// the race set-up finds by name, tag and type.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/EngineFixture.h"

namespace {

class MasterSceneDocumentTest : public testing_support::EngineFixture,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(MasterSceneDocumentTest, BuildsWithEveryObjectTheSetUpLooksFor) {
  engine::Scene* scene = engine::SceneManager::LoadScene(GetParam());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << ::testing::PrintToString(log.Texts());

  for (const char* name :
       {"PF_SingleRaceSceneManager", "PF_FlightStatusManager", "PF_DealMagicEffectManager", "PF_SingleRaceCPU_1",
        "PF_SingleRaceCPU_2", "PF_SingleRaceCPU_3", "PF_SingleRacePartner(player)", "PF_SingleRacePartner(cpu1)",
        "PF_SingleRacePartner(cpu2)", "PF_SingleRacePartner(cpu3)", "PF_InGameAnimationManager",
        "PF_InGameVoiceManager", "ItemGenerateManager", "PF_PreRaceDirectionManager", "PF_SingleRaceStartManager",
        "PF_PlayerStatusUI", "VelmaruneController", "TittleLogo_JP", "TittleLogo_EN", "PF_DefaultBroom", "SM_Wand"})
    EXPECT_NE(engine::GameObject::Find(name), nullptr) << name;

  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NE(player->transform()->Find("PF_RaceBroom"), nullptr);
  EXPECT_NE(engine::GameObject::FindWithTag("Broom/DummyBroom"), nullptr);

  auto* manager = engine::GameObject::Find("PF_SingleRaceSceneManager")->GetComponent<SingleRaceSceneManager>();
  ASSERT_NE(manager, nullptr);
  // The designers' references resolve within the document.
  EXPECT_TRUE(manager->result);
  EXPECT_TRUE(manager->resultAtLumethCup);
  EXPECT_TRUE(manager->pauseUI);
  EXPECT_TRUE(manager->finishUI);
  EXPECT_TRUE(manager->raceUITop);
  EXPECT_TRUE(manager->frontDisplayCamera);
  EXPECT_TRUE(manager->confetti);
  EXPECT_TRUE(manager->npcDebugCamera);
  // Every race map's music is in the table, the hunts without a last-lap piece.
  EXPECT_EQ(manager->raceBGMArray.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Twins, MasterSceneDocumentTest,
                         ::testing::Values("MS_SinglePlayer_Gameplay_ja_JP", "MS_SinglePlayer_Gameplay_en_US"),
    [](const auto& info) { return std::string(info.param); });

}  // namespace
