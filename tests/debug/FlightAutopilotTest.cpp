// Whole stages played by the driver through the simulated controllers, from the scene change to
// the rewards: every race ends with the player placed inside the stage's clear time, hunts end
// with ghosts killed, and what the race reports is what the save holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/ghosts/SinglePlayBattleGhostManager.h"
#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "debug/FlightAutopilot.h"
#include "engine/Engine.h"
#include "engine/Enum.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vr/VRRuntime.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/EngineFixture.h"
#include "support/Sanitized.h"
#include "support/debug/GameFixture.h"

namespace {

// Whole-stage runs take minutes under the sanitizers; there one race and one hunt stand for all.
using testing_support::kSanitized;

class FlightAutopilotTest : public testing_support::GameFixture, public ::testing::WithParamInterface<SC_SceneType> {
 protected:
  // Plays the stage until the race has ended and its rewards are paid, or `maxSeconds` pass.
  SingleRaceSceneManager* Play(SC_SceneType map, double maxSeconds = 480) {
    StartGame();
    EXPECT_TRUE(RunUntilLoaded());
    FlightAutopilot::Install(7);
    gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, map, true);
    EXPECT_TRUE(RunUntilLoaded(60));
    auto* race = engine::FindObjectOfType<SingleRaceSceneManager>();
    if (!race) return nullptr;
    const int frames = static_cast<int>(maxSeconds / engine::Engine::kDefaultFrameTime);
    for (int i = 0; i < frames && !log.ContainsSubstring("SingleRaceSceneManager: result:"); ++i) engine::Engine::Tick();
    return race;
  }
};

TEST_P(FlightAutopilotTest, TheDriverPlaysTheStageToItsEnd) {
  if (kSanitized && GetParam() != SC_SceneType::SC_SinglePlayer_Map_01 && GetParam() != SC_SceneType::SC_SinglePlayer_Map_04_Hunt)
    GTEST_SKIP() << "played in the optimised build";
  SingleRaceSceneManager* race = Play(GetParam());
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(race->isRaceEnd) << engine::EnumName(GetParam()) << " did not end";
  EXPECT_TRUE(log.ContainsSubstring("SingleRaceSceneManager: result:"));
  SaveDataManager* save = GameInstance::SaveDataManager();
  ASSERT_NE(save, nullptr);
  const int stage = race->stageIDNum;
  const auto& judge = MasterData::Instance().stageClearJudge;
  ASSERT_LT(stage - 1, static_cast<int>(judge.clear_timeArray.size()));
  EXPECT_EQ(race->playerLaps, race->totalLapNum);
  const float best = save->GetBestRecord(stage);
  EXPECT_GT(best, 0.0f);
  EXPECT_LE(best, judge.clear_timeArray[stage - 1]) << "stage " << stage;
  if (race->currentSingleRaceType == SingleRaceSceneManager::SingleRaceType::HUNT) {
    EXPECT_GT(save->GetBestNormalGhostKillsCount(stage) + save->GetBestRareGhostKillsCount(stage), 0);
  } else {
    EXPECT_GE(save->GetBestRank(stage), 1);
    EXPECT_LE(save->GetBestRank(stage), 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, FlightAutopilotTest,
    ::testing::Values(SC_SceneType::SC_SinglePlayer_Map_01, SC_SceneType::SC_SinglePlayer_Map_02,
                      SC_SceneType::SC_SinglePlayer_Map_03, SC_SceneType::SC_SinglePlayer_Map_04_Hunt,
                      SC_SceneType::SC_SinglePlayer_Map_05, SC_SceneType::SC_SinglePlayer_Map_06_Hunt,
                      SC_SceneType::SC_SinglePlayer_Map_07, SC_SceneType::SC_SinglePlayer_Map_08_Hunt,
                      SC_SceneType::SC_SinglePlayer_Map_09, SC_SceneType::SC_SinglePlayer_Map_10,
                      SC_SceneType::SC_SinglePlayer_Map_11, SC_SceneType::SC_SinglePlayer_Map_12,
                      SC_SceneType::SC_SinglePlayer_Map_13, SC_SceneType::SC_SinglePlayer_Map_15,
                      SC_SceneType::SC_SinglePlayer_Map_16, SC_SceneType::SC_SinglePlayer_Map_17,
                      SC_SceneType::SC_SinglePlayer_Map_18, SC_SceneType::SC_SinglePlayer_Map_19,
                      SC_SceneType::SC_SinglePlayer_Map_20),
    [](const ::testing::TestParamInfo<SC_SceneType>& info) { return std::string(engine::EnumName(info.param)); });

// Stage 1 played once: the currencies, the clear and the best time the race logs are in the
// save record that was written.
TEST_F(FlightAutopilotTest, AfterStageOneTheSaveHoldsWhatTheRaceReported) {
  SingleRaceSceneManager* race = Play(SC_SceneType::SC_SinglePlayer_Map_01);
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(race->isRaceEnd);
  SaveDataManager* save = GameInstance::SaveDataManager();
  EXPECT_EQ(save->GetStageClearCount(1), 1);
  std::string line;
  for (const auto& l : log.Lines())
    if (l.text.rfind("SingleRaceSceneManager: result: time ", 0) == 0) line = l.text;
  ASSERT_FALSE(line.empty());
  const float logged = std::stof(line.substr(std::string("SingleRaceSceneManager: result: time ").size()));
  EXPECT_NEAR(save->GetBestRecord(1), logged, 0.005f);
  EXPECT_TRUE(log.ContainsSubstring("WriteSaveData"));
  const auto currency = save->GetCurrency();
  EXPECT_GT(currency[0], 0);
}

// A person looks where they fly: over the first minute of stage 1 the view stays with the
// broom's flight even where the body lags behind the broom hand in the turns.
TEST_F(FlightAutopilotTest, TheHeadLooksTheWayTheBroomFlies) {
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  FlightAutopilot* pilot = FlightAutopilot::Install(7);
  gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, SC_SceneType::SC_SinglePlayer_Map_01, true);
  ASSERT_TRUE(RunUntilLoaded(60));
  std::vector<float> off;
  for (int i = 0; i < static_cast<int>(120 / engine::Engine::kDefaultFrameTime) && off.size() < 240; ++i) {
    engine::Engine::Tick();
    auto* race = engine::FindObjectOfType<SingleRaceSceneManager>();
    engine::Transform* eye = engine::VRRuntime::CenterEyeAnchor();
    if (!race || !race->player || !eye || !pilot->IsDriving() || engine::Time::frameCount() % 18 != 0) continue;
    auto* body = race->player->GetComponent<engine::Rigidbody>();
    if (!body || body->velocity.magnitude() < 10.0f) continue;
    off.push_back(engine::Vector3::Angle(eye->forward(), body->velocity));
  }
  ASSERT_GE(off.size(), 100u) << "the race did not get going";
  std::sort(off.begin(), off.end());
  // Most of the time within a glance of the way ahead; never looking backwards.
  EXPECT_LT(off[off.size() / 2], 20.0f);
  EXPECT_LT(off[off.size() * 9 / 10], 45.0f);
}

// The ghost the driver shoots at, from the hunt's ghost manager's list and from a walk over the
// scene: the same nearest active ghost in the wand's cone, at least a metre off and in range.
class FlightAutopilotGhosts : public testing_support::EngineFixture {};

TEST_F(FlightAutopilotGhosts, TheNearestGhostInTheConeIsTheSameFromTheListAsFromTheScene) {
  using engine::GameObject;
  using engine::Vector3;
  struct Ghost {
    Vector3 at;
    bool active = true;
  };
  struct Case {
    const char* what;
    std::vector<Ghost> ghosts;
    int expected;  // index into ghosts, -1 for none
  } cases[] = {
      {"the nearest in front", {{{0, 0, 80}}, {{0, 0, 50}}, {{10, 0, 120}}}, 1},
      {"an inactive nearer one is passed over", {{{0, 0, 50}}, {{5, 0, 30}, false}}, 0},
      {"too close, behind, off to the side, out of range",
       {{{0, 0, 0.5f}}, {{0, 0, -20}}, {{30, 0, 20}}, {{0, 0, 200}}, {{0, 0, 150}}}, 4},
      {"of two at the same distance the first made", {{{5, 0, 30}}, {{-5, 0, 30}}}, 0},
      {"none in the cone", {{{0, 0, -50}}, {{50, 0, 0}}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* managerObject = GameObject::Create("PF_SinglePlayBattleGhostManager");
    auto* field = managerObject->AddComponent<SinglePlayBattleGhostManager>();
    // Something nearer that is not a ghost, to the walk and to the list alike.
    GameObject* board = GameObject::Create("GhostKills");
    board->transform()->SetPosition({0, 0, 10});
    std::vector<GameObject*> made;
    for (size_t i = 0; i < c.ghosts.size(); ++i) {
      GameObject* g = GameObject::Create("Ghost_" + std::to_string(i + 1));
      g->transform()->SetPosition(c.ghosts[i].at);
      g->SetActive(c.ghosts[i].active);
      field->allGhostList.emplace_back(g);
      made.push_back(g);
    }
    GameObject* expected = c.expected >= 0 ? made[static_cast<size_t>(c.expected)] : nullptr;
    EXPECT_EQ(FlightAutopilot::NearestGhost(field, {}, Vector3::forward(), 180.0f), expected);
    EXPECT_EQ(FlightAutopilot::NearestGhost(nullptr, {}, Vector3::forward(), 180.0f), expected);
    for (GameObject* g : made) engine::Object::DestroyImmediate(g);
    engine::Object::DestroyImmediate(board);
    engine::Object::DestroyImmediate(managerObject);
  }
}

TEST(FlightAutopilotLook, TheLookTurnsTowardTheHeadingWithoutJumpsOrLosingItsWay) {
  using engine::Vector3;
  const float dt = 1.0f / 72;
  struct Case {
    const char* what;
    Vector3 look, heading;
    Vector3 expected;  // after one step
    float tolerance;
  } cases[] = {
      {"no look yet takes the heading at once", {0, 0, 0}, {3, 0, 0}, {1, 0, 0}, 1e-5f},
      {"no heading keeps the look", {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, 1e-5f},
      // 1 - exp(-(1/72) / 0.35) of the right angle: 3.5 degrees.
      {"a quarter turn is followed a little", {0, 0, 1}, {1, 0, 0}, Vector3{0.0611f, 0, 0.9981f}, 1e-3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 got = FlightAutopilot::SmoothedLook(c.look, c.heading, dt, FlightAutopilot::kLookTimeConstant);
    EXPECT_NEAR(got.x, c.expected.x, c.tolerance);
    EXPECT_NEAR(got.y, c.expected.y, c.tolerance);
    EXPECT_NEAR(got.z, c.expected.z, c.tolerance);
  }
  // Turned right round, the look swings through the side and gets there, a unit vector all along.
  Vector3 look{0, 0, 1};
  for (int i = 0; i < 72 * 3; ++i) {
    look = FlightAutopilot::SmoothedLook(look, {0, 0, -1}, dt, FlightAutopilot::kLookTimeConstant);
    ASSERT_NEAR(look.magnitude(), 1.0f, 1e-4f) << "step " << i;
  }
  EXPECT_LT(Vector3::Angle(look, {0, 0, -1}), 1.0f);
}

}  // namespace
