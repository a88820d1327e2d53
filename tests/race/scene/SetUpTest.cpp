// The set-up routine: the camera by map, the stage row, race, hunt, cup race and tutorial
// race, and what the two update lists take in.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/masterdata/MasterData.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/hud/SingleRaceUITop.h"
#include "race/racers/SingleRacePartner.h"
#include "tests/race/scene/RaceSceneFixture.h"

ENGINE_REGISTER_COMPONENT_AS(race_test::ProbeDriven, ProbeDriven)

namespace race_test {
namespace {

using Type = SingleRaceSceneManager::SingleRaceType;
using engine::CameraClearFlags;
using engine::GameObject;

// Tests here enter the set-up at two depths. SetUpStage runs the whole routine; LoadStage leaves
// the steps to the test, which then sets fields such as stageIDNum by hand and calls a single
// step, repeatedly if need be.
class SetUpTest : public RaceSceneFixture {};

// One row of the map table: the child scene to set up and the camera values and mode expected
// afterwards.
struct CameraCase {
  SC_SceneType child;
  float farClip;
  CameraClearFlags clear;
  bool multi;
};

class CameraByMapTest : public RaceSceneFixture, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraByMapTest, TheCameraFollowsTheMapTable) {
  const CameraCase& c = GetParam();
  // No row expects 1, so a match proves that set-up wrote the far clip.
  mainCamera->farClipPlane = 1;
  SetUpStage(c.child);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FLOAT_EQ(mainCamera->farClipPlane, c.farClip);
  EXPECT_EQ(mainCamera->clearFlags, c.clear);
  EXPECT_EQ(manager->isMultiCameraMode, c.multi);
}

// The scene's enum name becomes the test's name. GoogleTest needs these to be unique, so a scene
// can be listed only once.
INSTANTIATE_TEST_SUITE_P(
    Maps, CameraByMapTest,
    ::testing::Values(CameraCase{SC_SceneType::SC_SinglePlayer_Map_03, 6000, CameraClearFlags::SolidColor, false},
                      CameraCase{SC_SceneType::SC_SinglePlayer_Map_08_Hunt, 6000, CameraClearFlags::SolidColor, false},
                      CameraCase{SC_SceneType::SC_SinglePlayer_Map_05, 6000, CameraClearFlags::Skybox, true},
                      CameraCase{SC_SceneType::SC_SinglePlayer_Map_14, 6000, CameraClearFlags::Skybox, true},
                      CameraCase{SC_SceneType::SC_SinglePlayer_Map_10, 5000, CameraClearFlags::SolidColor, false},
                      CameraCase{SC_SceneType::SC_Tutorial_00_GamePlay, 5000, CameraClearFlags::SolidColor, false}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return engine::EnumName(info.param.child); });

TEST_F(SetUpTest, TheCameraSwitchSetsItsClipPlanesAfterTheRace) {
  // The switch touches the camera only once it has been given one. The next test sets up the same
  // map without this line and keeps the map table's far clip of 6000 instead of the switch's 7000.
  cameraSwitch->mainCameara = mainCamera;
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_06_Hunt);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(mainCamera->clearFlags, CameraClearFlags::Skybox);
  EXPECT_FLOAT_EQ(mainCamera->nearClipPlane, 0.5f) << "multi-camera mode";
  EXPECT_FLOAT_EQ(mainCamera->farClipPlane, 7000.0f) << "the switch runs after the far clip is set";
}

TEST_F(SetUpTest, Map06IsAHuntOfStage6InMultiCameraMode) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_06_Hunt);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FLOAT_EQ(mainCamera->farClipPlane, 6000);
  EXPECT_EQ(mainCamera->clearFlags, CameraClearFlags::Skybox);
  EXPECT_TRUE(manager->isMultiCameraMode);
  EXPECT_EQ(manager->stageIDNum, 6);
  EXPECT_EQ(manager->currentSingleRaceType, Type::HUNT);
  // A hunt has no computer racers and no partners of theirs; the player's partner flies.
  EXPECT_EQ(manager->numOfNPCInThisRace, 0);
  EXPECT_TRUE(manager->CurrentRaceNPCList.empty());
  EXPECT_TRUE(manager->npcPartnerList.empty());
  EXPECT_TRUE(manager->partnerOfPlayer);
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(GameObject::Find("PF_SingleRaceCPU_" + std::to_string(i))) << i;
  EXPECT_TRUE(GameObject::FindWithTag("Player")->GetComponent<DecelerationDetection>()->isHunt);
  const auto& rows = MasterData::Instance().stageSetting;
  const int row = rows.FindRow(6);
  // The calls are recorded in order: the bullet values of the stage's row must reach the battle
  // layer first, and its start as a hunt must come last.
  EXPECT_EQ(battle->calls.front(),
            engine::Format("bullets {0} {1}", rows.cpu_attack_bullet_speed[row], rows.cpu_attack_bullet_size[row]));
  EXPECT_EQ(battle->calls.back(), "init HUNT");
  EXPECT_TRUE(manager->isInit);
}

TEST_F(SetUpTest, StageNumberAndTypeComeFromTheChildSceneName) {
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_04_Hunt);
  ASSERT_FALSE(HasFatalFailure());
  // The number is read from the scene's name: "04" in SC_SinglePlayer_Map_04_Hunt gives 4, with or
  // without a further piece behind it.
  EXPECT_EQ(manager->GetStageIDNum(), 4);
  manager->CheckTheTypeOfThisScene();
  EXPECT_EQ(manager->currentSingleRaceType, Type::HUNT);

  gm->currentChildSceneType = SC_SceneType::SC_SinglePlayer_Map_07;
  // The type is still HUNT from the scene above; it is reset so that the next call can be seen to
  // leave it alone.
  manager->currentSingleRaceType = Type::NONE;
  EXPECT_EQ(manager->GetStageIDNum(), 7);
  // Split at the underscores, SC_SinglePlayer_Map_07 has four pieces and the hunt's name five.
  // With four the check writes nothing, and CurrentSingleRaceType() answers RACE for a stored
  // NONE.
  manager->CheckTheTypeOfThisScene();  // four pieces: left to the property
  EXPECT_EQ(manager->currentSingleRaceType, Type::NONE);
  EXPECT_EQ(manager->CurrentSingleRaceType(), Type::RACE);
  manager->isLumethCup = true;
  // In the cup the stage number is 13 whatever the map, while the map-dependent number still comes
  // from the scene's name.
  EXPECT_EQ(manager->GetStageIDNum(), 13);
  EXPECT_EQ(manager->GetStageIDNumInMapDependent(), 7);
}

TEST_F(SetUpTest, ARowWithOneRacerLeavesRacersTwoAndThreeOffAndUndriven) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_01);  // stage 1: cpu_num 1
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(manager->numOfNPCInThisRace, 1);
  ASSERT_EQ(manager->CurrentRaceNPCList.size(), 1u);
  EXPECT_EQ(manager->npcPartnerList.size(), 1u);
  // Racers and partners are paired by index, so the two lists have to stay in the same order.
  EXPECT_EQ(manager->CurrentRaceNPCList[0]->partner.get(), manager->npcPartnerList[0].get());
  auto cpu2 = manager->allNPCList[1];
  auto cpu3 = manager->allNPCList[2];
  ASSERT_TRUE(cpu2 && cpu3);
  EXPECT_FALSE(cpu2->gameObject()->activeSelf());
  EXPECT_FALSE(cpu3->gameObject()->activeSelf());
  // Looks for this very component in the update list by comparing pointers, not types, since the
  // racers share one type.
  auto driven = [&](engine::Component* c) {
    return std::any_of(manager->updateObjectList.begin(), manager->updateObjectList.end(),
                       [c](const InterfaceRef<SingleRaceUpdateObject>& e) { return e.component() == c; });
  };
  EXPECT_TRUE(driven(manager->allNPCList[0].get()));
  EXPECT_FALSE(driven(cpu2.get()));
  EXPECT_FALSE(driven(cpu3.get()));
  // Switched on later, they still are not driven.
  cpu2->gameObject()->SetActive(true);
  // Gives the manager three frames in which it could pick the racer up. The update list is filled
  // at set-up and does not follow later activation.
  RunFrames(3);
  EXPECT_FALSE(driven(cpu2.get()));
}

TEST_F(SetUpTest, OnlyTheFlightModelIsDrivenLateAndLaterComponentsNever) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(manager->lateUpdateObjectList.size(), 1u);
  EXPECT_NE(dynamic_cast<MagicBroomMove*>(manager->lateUpdateObjectList[0].component()), nullptr);
  // The flight model must not stand in both lists, or it would be stepped twice in a frame.
  for (auto& e : manager->updateObjectList)
    EXPECT_EQ(dynamic_cast<MagicBroomMove*>(e.component()), nullptr);

  auto* probe = GameObject::Find("Probe")->GetComponent<ProbeDriven>();
  GameObject* lateObject = nullptr;
  // LateProbe is not switched on until below, so it is sought by walking the scenes' objects
  // rather than by Find. Returning false ends the walk once it is found.
  engine::ForEachObjectInScenes(true, [&](GameObject* go) {
    if (go->name() == "LateProbe") lateObject = go;
    return lateObject == nullptr;
  });
  ASSERT_NE(lateObject, nullptr);
  lateObject->SetActive(true);
  RunFrames(5);
  // One step per frame for the probe that was active at set-up, and none for the one switched on
  // afterwards.
  EXPECT_EQ(probe->steps, 5);
  EXPECT_EQ(lateObject->GetComponent<ProbeDriven>()->steps, 0);
}

TEST_F(SetUpTest, DifficultyPicksTheLevelColumns) {
  const auto& s = MasterData::Instance().stageSetting;
  const int row = s.FindRow(3);
  ASSERT_GE(row, 0);
  struct Case {
    SaveDataTypes::Difficulty difficulty;
    std::vector<int> levels;
  };
  // The last case casts a number outside the three named difficulties and expects the normal
  // columns, as for Normal.
  const Case cases[] = {
      {SaveDataTypes::Difficulty::Normal, {s.cpu1_level[row], s.cpu2_level[row], s.cpu3_level[row]}},
      {SaveDataTypes::Difficulty::Hard, {s.cpu1_level_hard[row], s.cpu2_level_hard[row], s.cpu3_level_hard[row]}},
      {SaveDataTypes::Difficulty::VeryHard,
       {s.cpu1_level_very_hard[row], s.cpu2_level_very_hard[row], s.cpu3_level_very_hard[row]}},
      {static_cast<SaveDataTypes::Difficulty>(5), {s.cpu1_level[row], s.cpu2_level[row], s.cpu3_level[row]}},
  };
  // Loading alone is enough: the parameter step is called once per difficulty below, without
  // setting the stage up again.
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  for (const Case& c : cases) {
    save->SetDifficulty(c.difficulty);
    if (save->GetDifficulty() != c.difficulty) continue;  // the save refuses values it does not know
    manager->stageIDNum = 3;
    manager->GetStageSettingParameter();
    EXPECT_EQ(manager->npcLevelArray, c.levels) << static_cast<int>(c.difficulty);
  }
  // If the two columns held the same levels, the loop above would pass even with the difficulty
  // ignored.
  EXPECT_NE(cases[0].levels, cases[1].levels);
}

// Fixture for the cup race on map 12, which mixes two rows of the stage table: racers and laps
// from row 13, map values from row 12.
class CupRaceTest : public SetUpTest {
 protected:
  void SetUp() override {
    SetUpTest::SetUp();
    auto& s = MasterData::Instance().stageSetting;
    row12_ = s.FindRow(12);
    ASSERT_GE(row12_, 0);
    // Give map 12 its own ring adjustment, so that the row it came from shows.
    savedRings_ = s.adjust_total_num_of_rings[row12_];
    // The table is shared by the whole test program, so the old value is kept first and written
    // back in TearDown.
    s.adjust_total_num_of_rings[row12_] = 7;
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a fatal failure in SetUp. The row is then still -1 or
    // not found, and the check keeps it from being used as an index.
    if (row12_ >= 0) MasterData::Instance().stageSetting.adjust_total_num_of_rings[row12_] = savedRings_;
    SetUpTest::TearDown();
  }
  int row12_ = -1;
  int savedRings_ = 0;
};

TEST_F(CupRaceTest, RacersComeFromRow13AndTheMapValuesFromRow12) {
  const auto& s = MasterData::Instance().stageSetting;
  const int row13 = s.FindRow(13);
  ASSERT_GE(row13, 0);
  // The test can tell the two rows apart only while their values differ, so equal values stop it
  // here instead of letting it pass for nothing.
  ASSERT_NE(s.distance_of_run_after_goal_max[row12_], s.distance_of_run_after_goal_max[row13]);
  // The flag is static and decides during set-up whether this is a cup race, so it has to be set
  // before SetUpStage, as does the saved partner.
  SingleRaceSceneManager::isFromLumethCupPartnerSelect = true;
  save->SetLumethCupPartner(3);
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_12);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(manager->isLumethCup);
  EXPECT_EQ(manager->stageIDNum, 13);
  EXPECT_EQ(manager->npcIDArray, (std::vector<int>{s.cpu1_id[row13], s.cpu2_id[row13], s.cpu3_id[row13]}));
  EXPECT_EQ(manager->totalLapNum, s.rap[row13]);
  EXPECT_EQ(manager->numForAdjustTotalNumOfRings, 7);
  EXPECT_FLOAT_EQ(manager->distanceOfRunAfterGoalMax, s.distance_of_run_after_goal_max[row12_]);
  EXPECT_EQ(manager->playerPartnerID, 3);
  // A retry keeps the cup flag; any other exit clears it.
  manager->isRetry = true;
  manager->Dispose();
  EXPECT_TRUE(SingleRaceSceneManager::isFromLumethCupPartnerSelect);
  manager->isRetry = false;
  // Dispose reads isRetry at the time of the call, so the same manager can show both outcomes.
  // Ending with the clearing call also leaves the static flag off.
  manager->Dispose();
  EXPECT_FALSE(SingleRaceSceneManager::isFromLumethCupPartnerSelect);
}

TEST_F(CupRaceTest, PartnerSevenLeavesThreeDistinctPartnersFromOneToSix) {
  SingleRaceSceneManager::isFromLumethCupPartnerSelect = true;
  save->SetLumethCupPartner(7);
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_12);
  ASSERT_FALSE(HasFatalFailure());
  // LoadStage does not run the steps that set these two fields, and the parameter step needs both
  // to take the cup's path.
  manager->isLumethCup = true;
  manager->stageIDNum = 13;
  std::set<std::vector<int>> draws;
  // Fixed seeds make the forty draws the same on every run, so a failure can be repeated.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    manager->GetStageSettingParameter();
    EXPECT_EQ(manager->playerPartnerID, 7);
    const std::vector<int>& p = manager->npcPartnerIDArray;
    ASSERT_EQ(p.size(), 3u);
    // A set drops duplicates, so a size of 3 means three different partners. The player holds 7,
    // which leaves 1 to 6 for the racers.
    EXPECT_EQ(std::set<int>(p.begin(), p.end()).size(), 3u);
    for (int key : p) EXPECT_TRUE(key >= 1 && key <= 6) << key;
    draws.insert(p);
  }
  // The draws are compared with their order. Three out of six can be arranged in 6 x 5 x 4 = 120
  // ways, so forty seeds giving five or fewer would mean that the draw hardly varies.
  EXPECT_GT(draws.size(), 5u) << "the draw is shuffled";
}

TEST_F(CupRaceTest, ASavedCupPartnerOutsideOneToSevenBecomesOne) {
  SingleRaceSceneManager::isFromLumethCupPartnerSelect = true;
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_12);
  ASSERT_FALSE(HasFatalFailure());
  manager->isLumethCup = true;
  manager->stageIDNum = 13;
  manager->GetStageSettingParameter();  // a new save holds no cup partner
  // A missing partner falls back to 1 instead of leaving the player without a valid one.
  EXPECT_EQ(manager->playerPartnerID, 1);
}

TEST_F(SetUpTest, AStageWithoutARowTakesStageOnesRowWithAnError) {
  const auto& s = MasterData::Instance().stageSetting;
  const int row1 = s.FindRow(1);
  ASSERT_GE(row1, 0);
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_01);
  ASSERT_FALSE(HasFatalFailure());
  // Runs with no laps set and with five set beforehand: in both cases the lap count must come from
  // stage 1's row.
  for (int presetLaps : {0, 5}) {
    // Without this the second round would find the error logged by the first.
    log.Clear();
    manager->stageIDNum = 99;
    manager->totalLapNum = presetLaps;
    manager->GetStageSettingParameter();
    EXPECT_TRUE(log.ContainsSubstring("stage 99 has no StageSetting row")) << presetLaps;
    EXPECT_EQ(manager->totalLapNum, s.rap[row1]);
    EXPECT_EQ(manager->playerPartnerID, s.player_partner_id[row1]);
    EXPECT_EQ(manager->npcIDArray.size(), 3u);
    EXPECT_EQ(manager->npcPartnerBroomIDArray.size(), 3u);
  }
}

TEST_F(SetUpTest, TheTutorialRaceHasOneLapNoRowAndNoAnimatorController) {
  SetUpStage(SC_SceneType::SC_Tutorial_00_GamePlay);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(manager->isTutorial);
  EXPECT_EQ(manager->totalLapNum, 1);
  EXPECT_EQ(manager->currentSingleRaceType, Type::RACE);
  EXPECT_EQ(manager->stageIDNum, 0);
  EXPECT_TRUE(manager->isFinishedDirection);
  // The tutorial race has no partners of racers and no controller for their animators, so code
  // that uses the pointer has to expect null here.
  EXPECT_EQ(manager->animatorUpdateController, nullptr);
  EXPECT_TRUE(manager->npcPartnerList.empty());
  EXPECT_TRUE(battle->calls.empty()) << "no battle layer in the tutorial race";
  EXPECT_EQ(pointer->HandlerCount(), 3u) << "the wand handlers are added all the same";
  // The lap times get one slot per lap, and the tutorial race has one lap.
  EXPECT_EQ(manager->playerLapTimeArray.size(), 1u);
}

TEST_F(SetUpTest, ARaceCollectsThePartnersAnimatorsPlayerFirst) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(manager->animatorUpdateController, nullptr);
  EXPECT_EQ(manager->playerLapTimeArray.size(), static_cast<size_t>(manager->totalLapNum));
  EXPECT_EQ(manager->raceUnitCount, 3);
  // The HUD anchor is hidden until the opening shows it; so is the hunt board.
  EXPECT_FALSE(manager->raceUITop->gameObject()->activeSelf());
  EXPECT_FALSE(battle->huntUI->activeSelf());
  // The rank dictionary starts with the player and the racers in order.
  EXPECT_EQ(manager->rankDictionary[1].get(), GameObject::FindWithTag("Player"));
  EXPECT_EQ(manager->rankDictionary[2].get(), manager->CurrentRaceNPCList[0]->gameObject());
}

}  // namespace
}  // namespace race_test
