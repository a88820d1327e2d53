// The race frame: the countdown and start gates, the menu pause, the headset pause, and what
// stops while paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vr/VRRuntime.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"
#include "flight/respawn/PlayerStatus.h"
#include "race/boards/SinglePlayPauseUI.h"
#include "race/course/PassPoint.h"
#include "race/opening/SingleRaceStartManager.h"
#include "race/racers/SingleRaceCPU.h"
#include "tests/race/course/CourseBuilder.h"
#include "tests/race/scene/RaceSceneFixture.h"

namespace race_test {
namespace {

using engine::Time;
using engine::VRRuntime;

// The race manager acts on its flags inside the frame, so these tests raise a flag or press a
// button, run frames and then read the state that results. The two helpers cover the common start
// and the counting of log lines.
class FrameTest : public RaceSceneFixture {
 protected:
  // Ends the countdown by its flag and gives the manager one frame to act on it. An ASSERT in a
  // helper leaves only the helper, so each test checks HasFatalFailure() after calling this before
  // it touches the manager.
  void StartRace(SC_SceneType child = SC_SceneType::SC_SinglePlayer_Map_03) {
    SetUpStage(child);
    if (HasFatalFailure()) return;
    manager->startManager->isEndCountdown = true;
    RunFrames(1);
    ASSERT_TRUE(manager->isRaceStart);
  }
  // Counts whole-line matches: each comparison adds 0 or 1, so a line that merely contains the
  // text does not count. A count of exactly 1 proves that a step ran and did not repeat on later
  // frames.
  int LineCount(const std::string& text) const {
    int n = 0;
    for (const auto& t : log.Texts()) n += t == text;
    return n;
  }
};

TEST_F(FrameTest, TheCountdownOpensOnceWhenTheBroomIsChargedAndTheOpeningHasEnded) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_04_Hunt);
  ASSERT_FALSE(HasFatalFailure());
  const std::string line = "SingleRaceSceneManager: the countdown begins";
  // The two conditions are raised one at a time. Ten frames with the broom charged alone show that
  // the charge does not open the countdown by itself.
  manager->magicBroomMove->isCharged = true;
  RunFrames(10);
  EXPECT_FALSE(manager->isChargedMagicBroomMove) << "the opening has not ended";
  EXPECT_FALSE(battle->huntUI->activeSelf());
  manager->isFinishedDirection = true;
  RunFrames(10);
  EXPECT_TRUE(manager->isChargedMagicBroomMove);
  // Both conditions stay true for all ten frames, so a countdown opened afresh each frame would
  // log ten lines here.
  EXPECT_EQ(LineCount(line), 1);
  EXPECT_TRUE(battle->huntUI->activeSelf()) << "a hunt shows its board with the countdown";
}

TEST_F(FrameTest, TheEndOfTheCountdownStartsTheRaceOnce) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(manager->playerStatus->isForcedStop);
  RunFrames(3);
  EXPECT_FALSE(manager->isRaceStart);
  manager->startManager->isEndCountdown = true;
  // The flag stays up for five frames rather than one, so that a start repeated per frame would
  // show in the two counts at the end.
  RunFrames(5);
  EXPECT_TRUE(manager->isRaceStart);
  EXPECT_TRUE(manager->isPausePossible);
  EXPECT_FALSE(manager->playerStatus->isForcedStop);
  EXPECT_TRUE(manager->magicBroomMove->isRaceStart);
  EXPECT_TRUE(manager->player->GetComponent<DecelerationDetection>()->isRaceStart);
  for (auto& cpu : manager->CurrentRaceNPCList) EXPECT_TRUE(cpu->isMove);
  EXPECT_EQ(std::count(battle->calls.begin(), battle->calls.end(), "start"), 1);
  EXPECT_EQ(LineCount("SingleRaceSceneManager: the race starts"), 1);
}

TEST_F(FrameTest, AHuntStartPutsTheFrontCameraUnderTheMainCamera) {
  StartRace(SC_SceneType::SC_SinglePlayer_Map_04_Hunt);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(manager->frontDisplayCamera);
  engine::Transform* t = manager->frontDisplayCamera->transform();
  EXPECT_TRUE(t->gameObject()->activeSelf());
  EXPECT_EQ(t->parent(), mainCamera->transform());
  EXPECT_EQ(t->localPosition(), engine::Vector3::zero());
}

TEST_F(FrameTest, TheMenuButtonPausesAndResumes) {
  StartRace();
  ASSERT_FALSE(HasFatalFailure());
  auto* probe = engine::GameObject::Find("Probe")->GetComponent<ProbeDriven>();
  PressMenu();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the time stops at once";
  EXPECT_FALSE(manager->isPause) << "the board opens a moment later";
  // The time scale is already 0 here, yet the board still opens, so its delay must not depend on
  // scaled time.
  RunSeconds(0.05);
  EXPECT_TRUE(manager->isPause);
  EXPECT_TRUE(pointer->EnableUpdateRaycasting()) << "the wand points at the board";
  // Both values are taken once the pause is complete; anything driven between the button press and
  // the board's opening does not disturb the comparison.
  const int steps = probe->steps;
  const float total = manager->totalTimeNum;
  RunFrames(20);
  EXPECT_EQ(probe->steps, steps) << "nothing is driven while paused";
  EXPECT_FLOAT_EQ(manager->totalTimeNum, total);
  PressMenu();
  // Resuming needs no wait: the flag, the time scale and the pointer are checked straight after
  // the press, unlike the opening.
  EXPECT_FALSE(manager->isPause);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(pointer->EnableUpdateRaycasting());
  RunFrames(2);
  EXPECT_GT(probe->steps, steps);
}

// The pause board opens two metres ahead along the course, plus the way the broom covers in
// one frame: at 72 units a second and 72 frames a second that is one more metre, although the
// time has already stopped when the board opens.
TEST_F(FrameTest, ThePauseBoardOpensAheadByTheBroomsOneFrameLead) {
  // The stage is loaded without running SceneInit, because the course below has to stand before
  // the manager initialises; the test calls SceneInit itself.
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  // The first leg climbs and turns, so the board's way ahead is not along an axis.
  const course_test::BuiltCourse course = course_test::BuildCourse(
      {{"a", {{0, 0, 0}, {30, 10, 40}, {60, 20, 80}}, {"b"}}, {"b", course_test::Line(60, 20, 100, 200, 20), {"a"}}},
      "CourseScene");
  ASSERT_TRUE(manager->SceneInit().IsDone());
  manager->startManager->isEndCountdown = true;
  RunFrames(1);
  ASSERT_TRUE(manager->isRaceStart);
  ASSERT_TRUE(manager->pauseUI);
  ASSERT_GE(manager->allPassPointList.size(), 2u);
  PressMenu();
  // With the time stopped the body keeps this speed, and the flight model reads it.
  auto* body = manager->player->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // Set after the press, so the speed can reach the board's placement only if it is read while the
  // time is stopped.
  body->velocity = manager->player->transform()->forward() * 72.0f;
  RunSeconds(0.05);
  ASSERT_TRUE(manager->isPause);
  ASSERT_NEAR(manager->magicBroomMove->nowSpeed, 72.0f, 0.5f);
  // Along the leg the player is on: from the point passed last to the next one.
  const size_t next = static_cast<size_t>(std::max(manager->playerPassPointListCurrentIndex, 1));
  ASSERT_LT(next, 3u) << "the player is still on the climbing leg";
  const engine::Vector3 n = (manager->allPassPointList[next]->transform()->position() -
                             manager->allPassPointList[next - 1]->transform()->position())
                                .normalized();
  const engine::Vector3 head = mainCamera->transform()->position();
  // At 72 the lead is 72 / 72 + 2 = 3. The leg (30, 10, 40) normalises to about (0.588, 0.196,
  // 0.784), which puts the board about 1.77 along x and 2.35 along z from the head.
  engine::Vector3 expected = head + n * (manager->magicBroomMove->nowSpeed / 72.0f + 2.0f);
  // Only the height is replaced; the direction is not normalised again. On this climbing leg the
  // level distance is therefore about 2.94 rather than 3, a difference the 1e-3 tolerance would
  // catch.
  expected.y = head.y;
  const engine::Vector3 board = manager->pauseUI->transform()->position();
  EXPECT_NEAR(board.x, expected.x, 1e-3f);
  EXPECT_NEAR(board.y, expected.y, 1e-3f);
  EXPECT_NEAR(board.z, expected.z, 1e-3f);
}

// One situation in which the menu button must be refused. The name becomes the test's suffix, so
// it has to be unique and free of spaces; arrange runs after the optional start.
struct IgnoredCase {
  const char* name;
  SC_SceneType child;
  bool start;
  std::function<void(SingleRaceSceneManager&)> arrange;
};

class MenuIgnoredTest : public FrameTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(MenuIgnoredTest, TheMenuButtonDoesNothing) {
  const IgnoredCase& c = GetParam();
  SetUpStage(c.child);
  ASSERT_FALSE(HasFatalFailure());
  if (c.start) {
    manager->startManager->isEndCountdown = true;
    RunFrames(1);
  }
  // Arranged after the start, since starting the race itself sets flags such as isPausePossible.
  c.arrange(*manager);
  PressMenu();
  // Twice the 0.05 s in which the board opens elsewhere, so a late pause would be seen. The time
  // scale is checked too, because an accepted press stops the time before the board appears.
  RunSeconds(0.1);
  EXPECT_FALSE(manager->isPause);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// The tutorial case turns isPausePossible on by hand, so the refusal there cannot come from that
// flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuIgnoredTest,
    ::testing::Values(
        IgnoredCase{"BeforeTheStart", SC_SceneType::SC_SinglePlayer_Map_03, false, [](SingleRaceSceneManager&) {}},
        IgnoredCase{"DuringAWarp", SC_SceneType::SC_SinglePlayer_Map_03, true,
                    [](SingleRaceSceneManager& m) { m.StartWarp(); }},
        IgnoredCase{"DuringARespawn", SC_SceneType::SC_SinglePlayer_Map_03, true,
                    [](SingleRaceSceneManager& m) {
                      m.player->GetComponent<DecelerationDetection>()->isRespawnProcess = true;
                    }},
        IgnoredCase{"AfterTheGoal", SC_SceneType::SC_SinglePlayer_Map_03, true,
                    [](SingleRaceSceneManager& m) { m.RaceEnd(); }},
        IgnoredCase{"InTheTutorialRace", SC_SceneType::SC_Tutorial_00_GamePlay, true,
                    [](SingleRaceSceneManager& m) { m.isPausePossible = true; }}),
    [](const ::testing::TestParamInfo<IgnoredCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTest, TheMenuButtonWorksAgainAfterAWarp) {
  StartRace();
  ASSERT_FALSE(HasFatalFailure());
  manager->StartWarp();
  manager->EndWarp();
  PressMenu();
  RunSeconds(0.05);
  EXPECT_TRUE(manager->isPause);
}

TEST_F(FrameTest, HeadsetOffDuringAMenuPauseKeepsTheTimeStoppedUntilTheMenuResumes) {
  StartRace();
  ASSERT_FALSE(HasFatalFailure());
  PressMenu();
  RunSeconds(0.05);
  ASSERT_TRUE(manager->isPause);
  VRRuntime::SetHMDMounted(false);
  RunSeconds(0.05);
  EXPECT_TRUE(manager->isPauseByDeviceOperation);
  VRRuntime::SetHMDMounted(true);
  // Longer than the 1 s resume delay after mounting, so the headset pause has ended and only the
  // menu pause can be holding the time.
  RunSeconds(1.1);
  EXPECT_FALSE(manager->isPauseByDeviceOperation);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the menu pause still holds";
  EXPECT_TRUE(manager->isPause);
  PressMenu();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FrameTest, AMenuResumeDuringAHeadsetPauseKeepsTheTimeStopped) {
  StartRace();
  ASSERT_FALSE(HasFatalFailure());
  PressMenu();
  RunSeconds(0.05);
  VRRuntime::SetHMDMounted(false);
  RunSeconds(0.05);
  ASSERT_TRUE(manager->isPauseByDeviceOperation);
  // The reverse order of the test above: the menu pause ends first, and the time may run again
  // only when the headset pause has ended as well.
  PressMenu();
  EXPECT_FALSE(manager->isPause);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the headset is still off";
  VRRuntime::SetHMDMounted(true);
  RunSeconds(1.1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FrameTest, TwoQuickRemovalsLeaveOneResumeFromTheLastMount) {
  StartRace();
  ASSERT_FALSE(HasFatalFailure());
  // Counted from here, the mounts come at 0.2 s and 0.6 s, so their resumes would fall due at 1.2
  // s and 1.6 s. The checks at about 1.3 s and 1.7 s lie on either side of the second one.
  VRRuntime::SetHMDMounted(false);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the time stops at once";
  RunSeconds(0.2);
  VRRuntime::SetHMDMounted(true);  // a resume for 1 s later
  RunSeconds(0.2);
  VRRuntime::SetHMDMounted(false);  // kills it
  RunSeconds(0.2);
  VRRuntime::SetHMDMounted(true);  // the only resume left
  RunSeconds(0.7);                 // past the first resume's time
  EXPECT_TRUE(manager->isPauseByDeviceOperation);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  RunSeconds(0.4);
  EXPECT_FALSE(manager->isPauseByDeviceOperation);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FrameTest, FocusComesBackFasterThanTheHeadset) {
  StartRace();
  ASSERT_FALSE(HasFatalFailure());
  VRRuntime::SetInputFocus(false);
  RunSeconds(0.1);
  ASSERT_TRUE(manager->isPauseByDeviceOperation);
  VRRuntime::SetInputFocus(true);
  // Shorter than the 1 s a remounted headset takes, so this fails if focus shares that delay.
  RunSeconds(0.6);
  EXPECT_FALSE(manager->isPauseByDeviceOperation);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FrameTest, AnUnmountAfterDisposeChangesNothing) {
  StartRace();
  ASSERT_FALSE(HasFatalFailure());
  // Disposed while the race is running, when either event would otherwise pause it.
  manager->Dispose();
  VRRuntime::SetHMDMounted(false);
  VRRuntime::SetInputFocus(false);
  RunSeconds(0.2);
  EXPECT_FALSE(manager->isPauseByDeviceOperation);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FrameTest, TheTutorialRaceKeepsNoTime) {
  // StartRace asserts that the race is running, so the zero times below do not come from a race
  // that never began.
  StartRace(SC_SceneType::SC_Tutorial_00_GamePlay);
  ASSERT_FALSE(HasFatalFailure());
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(manager->totalTimeNum, 0.0f);
  EXPECT_FLOAT_EQ(manager->playerLapTimeArray[0], 0.0f);
}

TEST_F(FrameTest, ARaceCountsItsTimeIntoTheLapInProgress) {
  StartRace();
  ASSERT_FALSE(HasFatalFailure());
  RunSeconds(1.0);
  EXPECT_NEAR(manager->totalTimeNum, 1.0f, 0.03f);
  // Still on the first lap, so its entry must equal the total exactly; only the comparison with
  // the clock needs a tolerance.
  EXPECT_FLOAT_EQ(manager->playerLapTimeArray[0], manager->totalTimeNum);
}

}  // namespace
}  // namespace race_test
