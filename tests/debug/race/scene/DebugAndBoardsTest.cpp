// The designers' debug switches (observe camera, debug panel), the cup race's confetti, the
// wand's pointer mode for the boards, and where the result board is placed.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "race/boards/SinglePlayPauseUI.h"
#include "race/course/PassPoint.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/result/ResultSinglePlayerUIController.h"
#include "race/scene/RaceObserveCamera.h"
#include "tests/race/scene/RaceSceneFixture.h"

namespace race_test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Adds nothing to the fixture but a suite name. Tests that must change the manager before its
// set-up load the stage and call the set-up themselves; the others use the fixture's full set-up.
class DebugAndBoardsTest : public RaceSceneFixture {};

TEST_F(DebugAndBoardsTest, TheObserveCameraFollowsTheFirstRacerOrTheGhostPacer) {
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_03);
  // A fatal assertion inside a helper only leaves the helper, so the test has to ask for it and
  // stop before using a manager that may not be there.
  ASSERT_FALSE(HasFatalFailure());
  // Set before the set-up, which is what switches the camera on; the same order holds for the
  // debug panel's flag.
  manager->isNPCObserveMode = true;
  (void)manager->SceneInit();
  GameObject* camera = manager->npcDebugCamera.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->activeSelf());
  auto* cam = camera->GetComponent<engine::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->depth, 1.0f) << "drawn over the main camera";
  // Two frames are run so that the camera has had updates in which to move to the racer before the
  // distance is measured.
  RunFrames(2);
  GameObject* racer = manager->CurrentRaceNPCList[0]->gameObject();
  EXPECT_LT(Vector3::Distance(camera->transform()->position(), racer->transform()->position()), 10.0f);
}

TEST_F(DebugAndBoardsTest, OnAHuntTheObserveCameraTakesTheBattleLayersPacer) {
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_04_Hunt);
  ASSERT_FALSE(HasFatalFailure());
  GameObject* pacer = GameObject::Create("Pacer");
  // Placed 500 units out so that the check means something: a camera left near the origin could
  // not come within 10 units of it.
  pacer->transform()->SetPosition(Vector3(500, 0, 0));
  battle->pacer = pacer;
  manager->isNPCObserveMode = true;
  (void)manager->SceneInit();
  RunFrames(2);
  EXPECT_LT(Vector3::Distance(manager->npcDebugCamera->transform()->position(), pacer->transform()->position()), 10.0f);
}

TEST_F(DebugAndBoardsTest, TheDebugPanelHasThreeLinesThatTakeTexts) {
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  manager->isActiveDebugPanel = true;
  (void)manager->SceneInit();
  GameObject* panel = GameObject::Find("DebugPnael");
  ASSERT_NE(panel, nullptr);
  // The observe flag is not set in this test, so the panel is expected under the main camera.
  EXPECT_EQ(panel->transform()->parent(), mainCamera->transform()) << "the debug camera is off";
  auto* line2 = panel->transform()->Find("DebugText2");
  ASSERT_NE(line2, nullptr);
  EXPECT_EQ(line2->localPosition(), Vector3(-0.8f, 0.3f, 2.0f));
  EXPECT_EQ(line2->gameObject()->GetComponent<engine::TextMesh>()->text(), "かきくけこ");
  manager->SetDebugText(2, "speed 42");
  // There are only three lines, so 4 names none of them. The check after it shows that the call
  // leaves the second line's text as it was.
  manager->SetDebugText(4, "ignored");
  EXPECT_EQ(line2->gameObject()->GetComponent<engine::TextMesh>()->text(), "speed 42");
}

TEST_F(DebugAndBoardsTest, ACupRaceRestartsTheConfettiAtThePlayer) {
  // The flag is static and so belongs to no one manager. It has to be set before the stage is set
  // up for the confetti to come on.
  SingleRaceSceneManager::isFromLumethCupPartnerSelect = true;
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_05);
  ASSERT_FALSE(HasFatalFailure());
  GameObject* confetti = manager->confetti.get();
  ASSERT_NE(confetti, nullptr);
  EXPECT_TRUE(confetti->activeSelf());
  EXPECT_EQ(confetti->transform()->position(), manager->player->transform()->position());
  // Compared with the start position as well as the player, so the test also proves that the
  // set-up has already put the player on the start.
  EXPECT_EQ(confetti->transform()->position(), GameObject::Find("PF_PlayerStartPosition")->transform()->position());
}

TEST_F(DebugAndBoardsTest, AnOrdinaryRaceLeavesTheConfettiOff) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_05);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(manager->confetti->activeSelf());
}

TEST_F(DebugAndBoardsTest, TheWandModeHidesEveryHoverImageAndPointsFromTheWand) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  // Both images are switched on first; otherwise they could be off from the beginning and the
  // checks below would prove nothing.
  manager->result->btnNextAdventureOnImage->SetActive(true);
  manager->pauseUI->toManualButtonOnImage->SetActive(true);
  manager->StartButtonSelectWithWandMode();
  EXPECT_FALSE(manager->result->btnNextAdventureOnImage->activeSelf());
  EXPECT_FALSE(manager->pauseUI->toManualButtonOnImage->activeSelf());
  EXPECT_TRUE(pointer->EnableUpdateRaycasting());
  ASSERT_TRUE(manager->wand);
  EXPECT_EQ(manager->wand->name(), "SM_Wand");
  // The pointer's ray must start from the very transform of the wand that the manager found.
  EXPECT_EQ(pointer->rayCreater.get(), manager->wand->transform());
  manager->EndButtonSelectWithWandMode();
  EXPECT_FALSE(pointer->EnableUpdateRaycasting());
}

TEST_F(DebugAndBoardsTest, TheResultBoardStandsAheadOfTheCameraAlongTheCourse) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  std::vector<engine::Ref<PassPoint>> points;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = GameObject::Create("P" + std::to_string(i));
    go->transform()->SetPosition(Vector3(10.0f * i, 0, 0));  // along +x
    points.emplace_back(go->AddComponent<PassPoint>());
  }
  manager->allPassPointList = points;
  // The laps are set to the full count, as they stand when the race is over and the board is due.
  manager->playerLaps = manager->totalLapNum;
  mainCamera->transform()->SetPosition(Vector3(0, 5, 0));
  manager->SetResultUIPositionAndAngle();
  engine::Transform* board = manager->result->transform();
  // The points run along +x, so the course direction is (1, 0, 0). From the camera at (0, 5, 0)
  // the board goes 2 units that way, to x = 2, keeps y = 5 and faces along +x, the way the course
  // runs.
  EXPECT_NEAR(board->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(board->position().y, 5.0f, 1e-4f) << "at the camera's height";
  EXPECT_NEAR(board->forward().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace race_test
