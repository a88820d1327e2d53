// Hunts played by the driver through the simulated controllers, once aiming (the wand pointed
// at the ghosts and the head turned to them) and once with wand and head held still: on every
// hunt map and with each weapon (plain shots, auto-aim, homing, chosen by the fitted accessory)
// aiming kills more. A wand that ignores the hand, or a lock-on that ignores the gaze, makes the
// two runs equal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/SinglePlayBattleManager.h"
#include "core/save/SaveDataManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "debug/FlightAutopilot.h"
#include "engine/Engine.h"
#include "engine/Enum.h"
#include "engine/Find.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/Sanitized.h"
#include "support/debug/GameFixture.h"

namespace {

// Two part-lap hunts per case take minutes under the sanitizers; there the plain shots on the
// first hunt map stand for all.
using testing_support::kSanitized;

struct HuntCase {
  SC_SceneType map;
  const char* weapon;
  int accessory;  // 0: none, plain shots
  SinglePlayBattleManager::BulletType expected;
};

// Enough of the lap for the ghosts to pop in numbers and for the aim to tell.
constexpr double kHuntSeconds = 45.0;

class HuntAimPlayTest : public testing_support::GameFixture, public ::testing::WithParamInterface<HuntCase> {
 protected:
  // Kills in the first seconds of the hunt, and the weapon the battle set up.
  struct Outcome {
    int kills = -1;
    SinglePlayBattleManager::BulletType weapon{};
  };

  Outcome Hunt(bool aim) {
    StartGame();
    EXPECT_TRUE(RunUntilLoaded());
    const HuntCase& c = GetParam();
    SaveDataManager* save = GameInstance::SaveDataManager();
    BroomSettingStatusManager* set = GameInstance::BroomSettingStatusManager();
    if (!save || !set) {
      ADD_FAILURE() << "no save or broom set";
      return {};
    }
    if (c.accessory) save->SetAccessoryStatus(c.accessory, SaveDataManager::StatusHave);
    EXPECT_TRUE(set->SetEquipedID({1, static_cast<std::uint8_t>(c.accessory), 0, 0, 0, 0}));
    FlightAutopilot* pilot = FlightAutopilot::Install(3);
    pilot->aimWand = aim;
    gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, c.map, true);
    EXPECT_TRUE(RunUntilLoaded(60));
    auto* race = engine::FindObjectOfType<SingleRaceSceneManager>();
    auto* battle = engine::FindObjectOfType<SinglePlayBattleManager>();
    if (!race || !battle) {
      ADD_FAILURE() << "no race or battle";
      return {};
    }
    const int frame = static_cast<int>(1.0 / engine::Engine::kDefaultFrameTime);
    for (int i = 0; i < 120 * frame && !race->isRaceStart; ++i) engine::Engine::Tick();
    EXPECT_TRUE(race->isRaceStart);
    for (int i = 0; i < static_cast<int>(kHuntSeconds * frame) && !race->isRaceEnd; ++i) engine::Engine::Tick();
    return {battle->numOfKillForNormalGhost + battle->numOfKillForSeekerGhost, battle->bulletType};
  }
};

TEST_P(HuntAimPlayTest, AimingTheWandKillsMoreThanHoldingItStill) {
  if (kSanitized && (GetParam().map != SC_SceneType::SC_SinglePlayer_Map_04_Hunt || GetParam().accessory != 0))
    GTEST_SKIP() << "played in the optimised build";
  const Outcome aimed = Hunt(true);
  ASSERT_FALSE(HasFailure());
  TearDown();  // the same hunt again from a fresh start
  SetUp();
  const Outcome still = Hunt(false);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(aimed.weapon, GetParam().expected);
  EXPECT_EQ(still.weapon, GetParam().expected);
  EXPECT_GT(aimed.kills, still.kills) << GetParam().weapon << " on " << engine::EnumName(GetParam().map);
  EXPECT_GT(aimed.kills, 0);
  std::printf("%s %s: %d kills aimed, %d with the wand still\n", std::string(engine::EnumName(GetParam().map)).c_str(),
              GetParam().weapon, aimed.kills, still.kills);
}

using BT = SinglePlayBattleManager::BulletType;
INSTANTIATE_TEST_SUITE_P(
    Hunts, HuntAimPlayTest,
    ::testing::Values(HuntCase{SC_SceneType::SC_SinglePlayer_Map_04_Hunt, "plain", 0, BT::BULLET},
                      HuntCase{SC_SceneType::SC_SinglePlayer_Map_04_Hunt, "autoaim", 11, BT::AUTO_AIM},
                      HuntCase{SC_SceneType::SC_SinglePlayer_Map_04_Hunt, "homing", 13, BT::HOMING},
                      HuntCase{SC_SceneType::SC_SinglePlayer_Map_06_Hunt, "plain", 0, BT::BULLET},
                      HuntCase{SC_SceneType::SC_SinglePlayer_Map_06_Hunt, "autoaim", 11, BT::AUTO_AIM},
                      HuntCase{SC_SceneType::SC_SinglePlayer_Map_06_Hunt, "homing", 13, BT::HOMING},
                      HuntCase{SC_SceneType::SC_SinglePlayer_Map_08_Hunt, "plain", 0, BT::BULLET},
                      HuntCase{SC_SceneType::SC_SinglePlayer_Map_08_Hunt, "autoaim", 11, BT::AUTO_AIM},
                      HuntCase{SC_SceneType::SC_SinglePlayer_Map_08_Hunt, "homing", 13, BT::HOMING}),
    [](const ::testing::TestParamInfo<HuntCase>& info) {
      return std::string(engine::EnumName(info.param.map)) + "_" + info.param.weapon;
    });

}  // namespace
