// Leaving the stage by the result board's and the pause board's buttons, found by the names of
// the hit object's ancestors.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "race/boards/SinglePlayPauseUI.h"
#include "race/result/ResultSinglePlayerUIController.h"
#include "tests/race/scene/RaceSceneFixture.h"

namespace race_test {
namespace {

using engine::GameObject;

// The tests pass a button's collider to the manager's wand handlers, as a ray hit would, and
// mostly read the chosen destination from the log. The fixture's game manager never changes
// scenes, so the stage stays loaded and one test can press several buttons in turn.
class LeavingTest : public RaceSceneFixture {
 protected:
  // The text before the first slash must equal an object's whole name; the rest is a path below
  // it. "PF_ResultSinglePlayerUI/RetryButton/Collider" looks for "RetryButton/Collider" under
  // PF_ResultSinglePlayerUI, and the longer name of the cup's board does not match. Gives null
  // when nothing fits.
  GameObject* Hit(const std::string& path) {
    engine::Transform* t = nullptr;
    engine::ForEachObjectInScenes(true, [&](GameObject* go) {
      const auto slash = path.find('/');
      if (go->name() == path.substr(0, slash)) t = go->transform()->Find(path.substr(slash + 1));
      // The walk goes on until a path resolves, so an object with the right name but without the
      // child does not end the search.
      return t == nullptr;
    });
    return t ? t->gameObject() : nullptr;
  }
  void Press(const std::string& path) {
    GameObject* hit = Hit(path);
    // A failed assertion leaves only this helper; the calling test runs on and then fails at its
    // own check of the log.
    ASSERT_NE(hit, nullptr) << path;
    // Cleared before the trigger, so that an earlier press in the same test cannot leave this one
    // in a loading state.
    gm->IsLoading = false;
    manager->OnWandTriggerDown(hit);
  }
};

struct NextCase {
  SC_SceneType map;
  const char* expected;
};

class NextSceneTest : public LeavingTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextSceneTest, TheNextButtonGoesToTheStagesReturnScene) {
  SetUpStage(GetParam().map);
  // The assertions inside SetUpStage return only from SetUpStage, so the test has to stop here
  // itself before it uses a manager that may be null.
  ASSERT_FALSE(HasFatalFailure());
  Press("PF_ResultSinglePlayerUI/NextAdventureButton/Collider");
  EXPECT_TRUE(log.Contains(GetParam().expected)) << ::testing::PrintToString(log.Texts());
}

// The test names are built from the map's enum name and must be unique, so a map can appear here
// only once.
INSTANTIATE_TEST_SUITE_P(
    Stages, NextSceneTest,
    ::testing::Values(
        NextCase{SC_SceneType::SC_SinglePlayer_Map_03,
                 "SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Episode_03_ReturnScene"},
        NextCase{SC_SceneType::SC_SinglePlayer_Map_12,
                 "SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Episode_12_ReturnScene"},
        NextCase{SC_SceneType::SC_SinglePlayer_Map_14,
                 "SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Episode_14_ReturnScene"},
        // No story scene follows: the private room, not a button that does nothing.
        NextCase{SC_SceneType::SC_SinglePlayer_Map_17, "SingleRaceSceneManager: to the private room"}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return engine::EnumName(info.param.map); });

TEST_F(LeavingTest, RetryReloadsTheStageAndKeepsTheCupFlag) {
  // A static flag, so it outlives the manager; the fixture puts it back to false before and after
  // each test.
  SingleRaceSceneManager::isFromLumethCupPartnerSelect = true;
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_05);
  ASSERT_FALSE(HasFatalFailure());
  Press("PF_ResultSinglePlayerUIAtLumethCup/RetryButton/Collider");
  EXPECT_TRUE(manager->isRetry);
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: to MS_SinglePlayer_Gameplay_ja_JP with SC_SinglePlayer_Map_05"));
  // Disposing by hand shows that leaving through a retry does not clear the cup flag.
  manager->Dispose();
  EXPECT_TRUE(SingleRaceSceneManager::isFromLumethCupPartnerSelect);
}

TEST_F(LeavingTest, ThePauseBoardsButtonsRunTheTimeAgainFirst) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  engine::Time::SetTimeScale(0.0f);
  Press("PF_SinglePlayPauseUI/RetryButtonInPause/Collider");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: to MS_SinglePlayer_Gameplay_ja_JP with SC_SinglePlayer_Map_03"));
  // Stopped again because the first press has already set the scale to 1; otherwise the second
  // check would prove nothing.
  engine::Time::SetTimeScale(0.0f);
  Press("PF_SinglePlayPauseUI/ToMyRoomButtonInPause/Collider");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: to the private room"));
}

TEST_F(LeavingTest, TheCupFinishGoesToThePartnersSceneThenHomeUntilAllHaveJoined) {
  SingleRaceSceneManager::isFromLumethCupPartnerSelect = true;
  // Saved before the set-up, which takes the partner over into playerPartnerID.
  save->SetLumethCupPartner(4);
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_07);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(manager->playerPartnerID, 4);
  manager->playerLapTimeArray.assign(manager->playerLapTimeArray.size(), 40.0f);
  manager->rankList = {"player", "cpu1", "cpu2", "cpu3"};
  manager->ShowResult();  // the first finish with partner 4: she joins
  EXPECT_FALSE(manager->lumethCupADVPlayed);
  EXPECT_TRUE(save->IsPartnersJoinedInLumethCup(4));
  Press("PF_ResultSinglePlayerUIAtLumethCup/NextAdventureButton/Collider");
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Episode_18_ReturnScene"));
  // The press itself marks partner 4's scene as played, and the next ShowResult turns that into
  // lumethCupADVPlayed.
  EXPECT_TRUE(save->GetLumethCupADVPlayFlag(4));

  log.Clear();
  manager->ShowResult();  // the next finish with her: joined and her scene played
  EXPECT_TRUE(manager->lumethCupADVPlayed);
  Press("PF_ResultSinglePlayerUIAtLumethCup/NextAdventureButton/Collider");
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: to the private room"));

  // ShowResult is not run again: the joined flags of keys 1 to 7 are read when the button is
  // pressed, and they change the destination from the private room to the story scene.
  for (int key = 1; key <= 7; ++key) save->SetPartnersJoinedInLumethCup(key, true);
  log.Clear();
  Press("PF_ResultSinglePlayerUIAtLumethCup/NextAdventureButton/Collider");
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Episode_14_GoScene"));
}

TEST_F(LeavingTest, HoverImagesFollowTheRay) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  ResultSinglePlayerUIController* board = manager->result.get();
  manager->OnWandRaycastEnter(Hit("PF_ResultSinglePlayerUI/NextAdventureButton/Collider"));
  EXPECT_TRUE(board->btnNextAdventureOnImage->activeSelf());
  EXPECT_FALSE(board->btnRetryOnImage->activeSelf());
  // No exit is sent for the first button, so entering the second one has to switch the first one's
  // image off by itself.
  manager->OnWandRaycastEnter(Hit("PF_ResultSinglePlayerUI/RetryButton/Collider"));
  EXPECT_FALSE(board->btnNextAdventureOnImage->activeSelf());
  EXPECT_TRUE(board->btnRetryOnImage->activeSelf());
  manager->OnWandRaycastExit(Hit("PF_ResultSinglePlayerUI/RetryButton/Collider"));
  EXPECT_FALSE(board->btnRetryOnImage->activeSelf());
  SinglePlayPauseUI* pause = manager->pauseUI.get();
  manager->OnWandRaycastEnter(Hit("PF_SinglePlayPauseUI/ToMyRoomButtonInPause/Collider"));
  EXPECT_TRUE(pause->toMyRoomButtonOnImage->activeSelf());
  manager->OnWandRaycastExit(Hit("PF_SinglePlayPauseUI/ToMyRoomButtonInPause/Collider"));
  EXPECT_FALSE(pause->toMyRoomButtonOnImage->activeSelf());
}

TEST_F(LeavingTest, ATriggerOnNothingOrAnUnknownObjectDoesNothing) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  manager->OnWandTriggerDown(nullptr);
  manager->OnWandTriggerDown(GameObject::Find("Probe"));
  // Both kinds of destination line, the scene and the private room, begin with this text, so its
  // absence rules out either.
  EXPECT_FALSE(log.ContainsSubstring("SingleRaceSceneManager: to "));
  EXPECT_FALSE(manager->isRetry);
}

}  // namespace
}  // namespace race_test
