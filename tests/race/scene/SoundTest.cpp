// The stage's sounds: the wind that follows the broom's speed, the race music and its last
// lap, the finish sound, and the map manager's music and wind.
#include <gtest/gtest.h>

#include "flight/move/MagicBroomMove.h"
#include "race/opening/SingleRaceStartManager.h"
#include "race/scene/SingleRaceMapManager.h"
#include "tests/race/scene/RaceSceneFixture.h"

namespace race_test {
namespace {

// Fixture that attaches the audio before any stage is set up, because set-up itself already starts
// the wind. The clips named here are the music pieces the tests can then hear.
class SoundTest : public RaceSceneFixture {
 protected:
  void SetUp() override {
    RaceSceneFixture::SetUp();
    AttachAudio({"BGM_1P_Race_Ombrahaven", "BGM_1P_Race_Ombrahaven_Fast", "BGM_Title_Tutorial"});
  }
};

TEST_F(SoundTest, TheWindFollowsTheSpeedAndFadesWhileBraking) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_01);
  ASSERT_FALSE(HasFatalFailure());
  engine::AudioSource* wind = AmbientPlaying("SE_1PRace_FlyingWind_Mid");
  ASSERT_NE(wind, nullptr) << "started at set-up";
  EXPECT_FLOAT_EQ(wind->volume, 0.0f);
  // While the player is not braking, the speed coefficient is used directly as the volume, so 0.8
  // gives 0.8.
  manager->magicBroomMove->speedCoef = 0.8f;
  manager->UpdateWindNoise();
  EXPECT_FLOAT_EQ(wind->volume, 0.8f);
  input->nonDominantTriggerPress = true;
  // This frame already runs one wind update with the trigger held, and the direct call after it
  // runs a second. Each takes one frame time off the volume, hence the factor of 2 below.
  RunFrames(1);
  manager->UpdateWindNoise();
  EXPECT_NEAR(wind->volume, 0.8f - 2 * static_cast<float>(kFrame), 1e-4f);
  // The speed coefficient is still 0.8 here: braking lowers the volume step by step, and it has to
  // stop at 0 rather than go negative.
  for (int i = 0; i < 100; ++i) manager->UpdateWindNoise();
  EXPECT_FLOAT_EQ(wind->volume, 0.0f) << "never below silence";
  manager->Dispose();
  EXPECT_EQ(AmbientPlaying("SE_1PRace_FlyingWind_Mid"), nullptr);
}

TEST_F(SoundTest, TheRaceMusicComesFromTheMapsRowAndTheLastLapHasItsOwn) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_01);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(manager->GetNormalBGMName(), "BGM_1P_Race_Ombrahaven");
  EXPECT_EQ(manager->GetFinalLapBGMName(), "BGM_1P_Race_Ombrahaven_Fast");
  // The music waits for the end of the countdown and starts in the next frame.
  manager->startManager->isEndCountdown = true;
  RunFrames(1);
  EXPECT_EQ(MusicClip(), "BGM_1P_Race_Ombrahaven");
  manager->PlayFastBGM();
  RunSeconds(1.5);  // the playing piece fades out first
  EXPECT_EQ(MusicClip(), "BGM_1P_Race_Ombrahaven_Fast");
}

TEST_F(SoundTest, AMapWithoutARowGetsNoMusic) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_01);
  ASSERT_FALSE(HasFatalFailure());
  // Without rows the name is empty, and playing it must leave the music silent rather than fail.
  manager->raceBGMArray.clear();
  EXPECT_EQ(manager->GetNormalBGMName(), "");
  manager->PlayNormalBGM();
  EXPECT_EQ(MusicClip(), "");
}

TEST_F(SoundTest, TheTutorialRacePlaysItsOwnMusicAtTheStart) {
  SetUpStage(SC_SceneType::SC_Tutorial_00_GamePlay);
  ASSERT_FALSE(HasFatalFailure());
  manager->startManager->isEndCountdown = true;
  RunFrames(1);
  EXPECT_EQ(MusicClip(), "BGM_1P_Race_Ombrahaven");
}

TEST_F(SoundTest, TheFinishIsPlayedByItsClipName) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_01);
  ASSERT_FALSE(HasFatalFailure());
  manager->RaceEnd();
  const int finish = static_cast<int>(MS_InGame_AC_Enum::SE_All_Gameplay_Finish);
  bool queued = false;
  // An id is unique only within its container, so both are compared. The queue is read directly,
  // with no frame run in between that could empty it.
  for (const auto& se : audio->seQueue) queued |= se.containerType == AudioContainerType::MasterScene && se.id == finish;
  EXPECT_TRUE(queued);
}

class MapManagerTest : public RaceSceneFixture {};

TEST_F(MapManagerTest, SetUpWaitsForTheMapsRenderers) {
  auto* go = engine::GameObject::Create("Map");
  auto* map = go->AddComponent<SingleRaceMapManager>();
  {
    // With no renderers listed the task is finished at once. The inner scope ends it before the
    // list is filled for the second run.
    engine::Task<> none = map->SceneInit();
    EXPECT_TRUE(none.IsDone()) << "nothing to switch on";
  }
  for (int i = 0; i < 12; ++i) {
    auto* r = engine::GameObject::Create("R" + std::to_string(i))->AddComponent<engine::MeshRenderer>();
    r->SetEnabled(false);
    map->LoadingObjectControl.rendererObjectArray.emplace_back(r);
  }
  engine::Task<> some = map->SceneInit();
  // Switching on twelve renderers is spread over frames, so the task is still pending after the
  // call and needs RunUntil to move it on.
  EXPECT_FALSE(some.IsDone());
  EXPECT_TRUE(RunUntil([&] { return some.IsDone(); }, 10));
  for (auto& r : map->LoadingObjectControl.rendererObjectArray) EXPECT_TRUE(r->enabled());
}

TEST_F(MapManagerTest, TutorialMapsPlayTheirMusicAndTheFirstStopsItsWind) {
  AttachAudio({"BGM_Tutorial"});
  auto* map = engine::GameObject::Create("Map")->AddComponent<SingleRaceMapManager>();
  map->BGMFileName = "BGM_Tutorial";
  // On a map that is not a tutorial, SceneStart plays nothing even though a file name is set.
  gm->currentChildSceneType = SC_SceneType::SC_SinglePlayer_Map_05;
  map->SceneStart();
  EXPECT_EQ(MusicClip(), "");
  gm->currentChildSceneType = SC_SceneType::SC_Tutorial_02;
  map->SceneStart();
  EXPECT_EQ(MusicClip(), "BGM_Tutorial");

  // The tutorial master scene's wind is its clip 11.
  audio->PlayAmbient(AudioContainerType::MasterScene, SingleRaceMapManager::kTutorialWindAmbient, 1.0f);
  // The same wind has to survive Dispose on an ordinary map first; only then does its silence
  // after the tutorial's Dispose show that the scene type decides.
  gm->currentChildSceneType = SC_SceneType::SC_SinglePlayer_Map_05;
  map->Dispose();
  EXPECT_NE(AmbientPlaying(engine::EnumName(static_cast<MS_InGame_AC_Enum>(11))), nullptr);
  gm->currentChildSceneType = SC_SceneType::SC_Tutorial_00;
  map->Dispose();
  EXPECT_EQ(AmbientPlaying(engine::EnumName(static_cast<MS_InGame_AC_Enum>(11))), nullptr);
}

}  // namespace
}  // namespace race_test
