// The player's progress along the course: arrival at pass points, branches, laps and their
// times, warps with their gate view and fields, the tutorial's free flight, and the race end
// with the pull beyond the goal.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/status/FlightStatusManager.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/opening/SingleRaceStartManager.h"
#include "race/hud/SingleRaceUITop.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"
#include "race/rings/LeyRingManager.h"
#include "engine/render/Renderer.h"
#include "race/scene/RunningAfterTheGoal.h"
#include "tests/race/course/CourseBuilder.h"
#include "tests/race/scene/RaceSceneFixture.h"

namespace race_test {
namespace {

using course_test::BuildCourse;
using course_test::BuiltCourse;
using course_test::Line;
using course_test::SectionSpec;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// The tests drive the race by hand: they place the player relative to a pass point and then call
// the manager's own update. FlyPast does the placing, Advance adds the update that fits the
// current mode, and FlyLap repeats Advance until the lap count changes.
class ProgressTest : public RaceSceneFixture {
 protected:
  // a (0..100) forks into b and c, both join d; d's end is the goal, linked back to a.
  static std::vector<SectionSpec> Fork() {
    // The starts of b and c both lie at z 120, so a single player position can be short of both or
    // past both. That is what the branch tests rely on.
    return {
        {"a", Line(0, 0, 0, 100, 20), {"b", "c"}},
        {"b", Line(-20, 0, 120, 200, 20), {"d"}},
        {"c", {{20, 0, 120}, {40, 0, 160}, {40, 0, 200}, {20, 0, 220}}, {"d"}},
        {"d", Line(0, 0, 240, 300, 20), {"a"}},
    };
  }
  // a's end is a warp gate into b, which lies in another field.
  static std::vector<SectionSpec> Warp() {
    // The gate is the end of b, at z 140, and its exit is the start of c, some 2000 units away in
    // x. Section c links back to a, which makes c the last section of the lap.
    return {
        {"a", Line(0, 0, 0, 60, 20), {"b"}},
        {"b", Line(0, 0, 80, 140, 20), {"c"}, true},
        {"c", Line(2000, 0, 0, 60, 20), {"a"}},
    };
  }

  // Flies on to section b's end, the warp's entrance, past it, and out of the warp.
  void WarpPastSectionB() {
    PassPoint* gate = course.Point("SectionBEnd");
    while (manager->playerTargetPassPoint.get() != gate) Advance();
    // Passing the gate starts the warp, and from then on no pass point is tested until EndWarp,
    // which is therefore called directly here.
    FlyPast(gate);
    manager->UpdatePlayerMonitorPassPoint();
    manager->EndWarp();
  }

  void SetUpCourse(SC_SceneType child, const std::vector<SectionSpec>& sections) {
    LoadStage(child);
    // If loading failed, the manager may still be null, so nothing below may run.
    if (HasFatalFailure()) return;
    // The course has to stand before SceneInit, which gathers the pass points into
    // allPassPointList; points built later would not be in it.
    course = BuildCourse(sections, "CourseScene");
    engine::Task<> init = manager->SceneInit();
    // The set-up must finish in its first step, because no frames are run for it here.
    ASSERT_TRUE(init.IsDone());
    ASSERT_FALSE(manager->allPassPointList.empty());
  }

  // Moves the player along the point's own forward axis: a positive distance lies past its plane,
  // a negative one short of it. For a point at z 100 facing +z, the default puts the player at z
  // 101 and -14 puts the player at z 86.
  void FlyPast(PassPoint* p, float beyond = 1.0f) {
    engine::Transform* t = p->transform();
    manager->player->transform()->SetPosition(t->position() + t->forward() * beyond);
  }
  // One pass point further: the target, or in no-target mode the first candidate.
  void Advance() {
    // At a fork there is no single target but a list of candidates, tested by another routine.
    // Taking the front one sends laps on the forked course through b, which the ring manager test
    // depends on when it waits for a target in b.
    if (manager->isPlayerNoTargetPassPointMode) {
      FlyPast(manager->targetPassPointInPlayerNoTargetPassPointModeList.front().get());
      manager->SetTargetPassPointInNoTargetPassPointMode();
    } else {
      FlyPast(manager->playerTargetPassPoint.get());
      manager->UpdatePlayerMonitorPassPoint();
    }
  }
  void FlyLap() {
    const int lap = manager->playerLaps;
    // The limit of 100 steps ends the loop if the lap count never changes, so a broken goal fails
    // the test instead of hanging it.
    for (int i = 0; i < 100 && manager->playerLaps == lap; ++i) Advance();
  }

  BuiltCourse course;
};

TEST_F(ProgressTest, ATwoLapRaceAnnouncesTheLastLapAndEndsAtTheSecondGoal) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  manager->totalLapNum = 2;
  // One slot for each lap, so the array is resized together with totalLapNum. Both are set after
  // the set-up, which fills in the stage's own values.
  manager->playerLapTimeArray.assign(2, 0.0f);
  EXPECT_EQ(manager->playerTargetPassPoint.get(), manager->allPassPointList.front().get());
  FlyLap();
  EXPECT_EQ(manager->playerLaps, 1);
  // The number is the laps left: 2 - 1 = 1 after the first goal. After the second it would be 0,
  // and that line must not appear.
  EXPECT_TRUE(log.Contains("あと1週"));
  EXPECT_FALSE(manager->isRaceEnd);
  // The goal wraps the course round: the target is the first point again, the index is back at 0
  // and the marks are cleared, so the second lap is tested like the first.
  EXPECT_EQ(manager->playerTargetPassPoint.get(), manager->allPassPointList.front().get());
  EXPECT_EQ(manager->playerPassPointListCurrentIndex, 0);
  for (auto& p : manager->allPassPointList) EXPECT_FALSE(p->isPlayerPassed) << "the marks are cleared at the goal";
  FlyLap();
  EXPECT_EQ(manager->playerLaps, 2);
  EXPECT_TRUE(manager->isRaceEnd);
  EXPECT_FALSE(log.Contains("あと0週"));
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: the race ends"));
}

TEST_F(ProgressTest, AOneLapRaceHasNoLapLine) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  manager->totalLapNum = 1;
  FlyLap();
  EXPECT_TRUE(manager->isRaceEnd);
  // The text common to the lap lines, so a line with any number would be caught.
  EXPECT_FALSE(log.ContainsSubstring("あと"));
}

TEST_F(ProgressTest, APassPointCountsOnlyPastItsPlane) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  PassPoint* first = manager->playerTargetPassPoint.get();
  // One unit short of the plane changes nothing; half a unit past it, below, is enough.
  FlyPast(first, -1.0f);
  manager->UpdatePlayerMonitorPassPoint();
  EXPECT_EQ(manager->playerTargetPassPoint.get(), first);
  FlyPast(first, 0.5f);
  manager->UpdatePlayerMonitorPassPoint();
  EXPECT_NE(manager->playerTargetPassPoint.get(), first);
  EXPECT_TRUE(first->isPlayerPassed);
  EXPECT_EQ(manager->currentSectionID, "a");
}

TEST_F(ProgressTest, ABranchTakesTheLaterCandidateWhenBothArePassedInOneFrame) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  while (!manager->isPlayerNoTargetPassPointMode && manager->playerLaps == 0) Advance();
  // The loop above also ends when a lap is completed, so a fork that never opened is reported
  // here.
  ASSERT_TRUE(manager->isPlayerNoTargetPassPointMode);
  ASSERT_EQ(manager->targetPassPointInPlayerNoTargetPassPointModeList.size(), 2u);
  PassPoint* bStart = course.Point("SectionBStart");
  PassPoint* cStart = course.Point("SectionCStart");
  // Far along +z the player lies ahead of both section starts.
  manager->player->transform()->SetPosition(Vector3(0, 0, 400));
  manager->SetTargetPassPointInNoTargetPassPointMode();
  EXPECT_TRUE(bStart->isPlayerPassed);
  EXPECT_TRUE(cStart->isPlayerPassed);
  EXPECT_FALSE(manager->isPlayerNoTargetPassPointMode);
  // One call marks both starts and the later candidate in the list wins. The target is c's second
  // point, as its start has just been counted, and the no-target mode is over.
  EXPECT_EQ(manager->playerTargetPassPoint.get(), course.Point("SectionC_1"));
}

TEST_F(ProgressTest, NoBranchCandidatePassedKeepsTheMode) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  while (!manager->isPlayerNoTargetPassPointMode && manager->playerLaps == 0) Advance();
  // z 50 is short of both section starts at z 120, so neither candidate is passed and the list
  // stays open for the next call.
  manager->player->transform()->SetPosition(Vector3(0, 0, 50));
  manager->SetTargetPassPointInNoTargetPassPointMode();
  EXPECT_TRUE(manager->isPlayerNoTargetPassPointMode);
}

TEST_F(ProgressTest, AWarpGateCountsThirteenUnitsEarlyAndNothingIsTestedDuringTheWarp) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Warp());
  ASSERT_FALSE(HasFatalFailure());
  PassPoint* gate = course.Point("SectionBEnd");
  ASSERT_TRUE(gate->isWarpEntrance);
  while (manager->playerTargetPassPoint.get() != gate) Advance();
  // The two distances bracket the threshold of 13: at 14 units before the gate nothing happens, at
  // 12 the gate counts, although the player has not reached its plane.
  FlyPast(gate, -14.0f);
  manager->UpdatePlayerMonitorPassPoint();
  EXPECT_EQ(manager->playerTargetPassPoint.get(), gate);
  FlyPast(gate, -12.0f);
  manager->UpdatePlayerMonitorPassPoint();
  EXPECT_EQ(manager->playerTargetPassPoint.get(), course.Point("SectionCStart")) << "past the gate";
  EXPECT_FALSE(manager->isPausePossible) << "no pause during a warp";
  EXPECT_TRUE(manager->magicBroomMove->isWarp);
  // While the flight model warps, no pass point is tested.
  PassPoint* exit = course.Point("SectionCStart");
  // Five units past the exit would normally count at once; the target has to stay the same because
  // the flight model still reports a warp.
  FlyPast(exit, 5.0f);
  manager->UpdatePlayerMonitorPassPoint();
  EXPECT_EQ(manager->playerTargetPassPoint.get(), exit);
  EXPECT_EQ(battle->calls.back(), "warp start");
}

TEST_F(ProgressTest, TheWarpEndShowsTheFieldOfTheExitAndAllowsPausingAgain) {
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  course = BuildCourse(Warp(), "CourseScene");
  GameObject* home = GameObject::Create("FieldHome");
  GameObject* far = GameObject::Create("FieldFar");
  // The names must be set before SceneInit, which shows the first target's field and hides the
  // other. SetUpCourse leaves no room for this between building and set-up, so its steps are
  // written out here.
  for (PassPoint* p : course.points) p->fieldName = p->sectionInfoID == "c" ? "FieldFar" : "FieldHome";
  (void)manager->SceneInit();
  EXPECT_TRUE(home->activeSelf());
  EXPECT_FALSE(far->activeSelf()) << "only the first target's field shows";
  WarpPastSectionB();
  EXPECT_FALSE(home->activeSelf());
  EXPECT_TRUE(far->activeSelf());
  EXPECT_TRUE(manager->isPausePossible);
  EXPECT_EQ(battle->calls.back(), "warp end");
}

TEST_F(ProgressTest, TheWarpBringsThePartnerAndTheHudToTheSamePlaceBesideThePlayer) {
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  course = BuildCourse(Warp(), "CourseScene");
  (void)manager->SceneInit();
  ASSERT_TRUE(manager->partnerOfPlayer);
  ASSERT_TRUE(manager->raceUITop);
  Transform* p = manager->player->transform();
  Transform* partner = manager->partnerOfPlayer->transform();
  // Both offsets are measured in the player's local space and must be in place before StartWarp,
  // as the warp's end has to restore them from there.
  partner->SetPosition(p->TransformPoint({1.5f, 0.5f, -1.0f}));
  const Vector3 hudOffset = p->InverseTransformPoint(manager->raceUITop->transform()->position());
  manager->StartWarp();
  // The flight model puts the player at the exit, turned; the partner is left behind.
  p->SetPosition({800, 40, -300});
  // The turn matters: if only the position changed, an offset kept along the world's axes would
  // pass as well.
  p->SetEulerAngles({0, 90, 0});
  manager->EndWarp();
  // Worked out from the player's new pose, so the partner has to keep its place beside the player
  // and not its old world position.
  const Vector3 expected = p->TransformPoint({1.5f, 0.5f, -1.0f});
  EXPECT_LT(Vector3::Distance(partner->position(), expected), 1e-3f);
  EXPECT_LT(Vector3::Distance(manager->raceUITop->transform()->position(), p->TransformPoint(hudOffset)), 1e-3f);
}

TEST_F(ProgressTest, ACourseWithoutFieldNamesSwitchesNoObject) {
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  course = BuildCourse(Warp(), "CourseScene");
  GameObject* field = GameObject::Create("SomeField");
  (void)manager->SceneInit();
  EXPECT_TRUE(manager->allFieldDictionary.empty());
  // Called without a warp having started: with an empty dictionary it must neither fail nor touch
  // an object that belongs to no field.
  manager->EndWarp();
  EXPECT_TRUE(field->activeSelf());
}

TEST_F(ProgressTest, TheGateViewStaysParkedUntilTheGateSectionIsReached) {
  LoadStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_FALSE(HasFatalFailure());
  course = BuildCourse(Warp(), "CourseScene");
  // Both objects are created before the set-up because it moves them to the parking position at
  // once.
  GameObject* camera = GameObject::Create("PT_WarpRenderCamera");
  GameObject* picture = GameObject::Create("PT_WarpRenderTexture");
  (void)manager->SceneInit();
  EXPECT_TRUE(manager->isWarpExistsInThisCourse);
  EXPECT_EQ(camera->transform()->position(), Vector3(9999, 9999, 9999));
  EXPECT_EQ(picture->transform()->position(), Vector3(9999, 9999, 9999));
  // Entering section b, which holds the gate: the camera goes to c's start, the picture to the gate.
  while (manager->currentSectionID != "b") Advance();
  // The move happens on entering b, before the gate itself is near. The camera stands at the exit
  // while the picture hangs at the entrance, so the gate shows the place it leads to.
  EXPECT_EQ(camera->transform()->position(), course.Point("SectionCStart")->transform()->position());
  EXPECT_EQ(picture->transform()->position(), course.Point("SectionBEnd")->transform()->position());
}

TEST_F(ProgressTest, LapTimesSplitTheTotalAndStopAtTheLastGoal) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  manager->totalLapNum = 2;
  manager->playerLapTimeArray.assign(2, 0.0f);
  manager->isRaceStart = true;
  // The total is set by hand instead of running frames, which makes the split exact. SetLapTime
  // writes the current lap's slot, so it has to run before FlyLap closes that lap.
  manager->totalTimeNum = 30.0f;
  manager->SetLapTime();
  FlyLap();
  manager->totalTimeNum = 50.0f;
  // The second slot gets the total less the laps before it: 50 - 30 = 20.
  manager->SetLapTime();
  EXPECT_FLOAT_EQ(manager->playerLapTimeArray[0], 30.0f);
  EXPECT_FLOAT_EQ(manager->playerLapTimeArray[1], 20.0f);
  FlyLap();
  // Read after the last goal, so the ten frames that follow show whether the clock still runs.
  const float total = manager->totalTimeNum;
  RunFrames(10);
  EXPECT_FLOAT_EQ(manager->totalTimeNum, total) << "the time stops with the race";
}

struct PullCase {
  float speed;
  float max;
  // How far beyond the goal the target should lie, measured from the goal and not from the player.
  float expectedDistance;
};

class PullTest : public ProgressTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(PullTest, TheTargetLiesAheadOfTheGoalAndThePullEndsNearIt) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  // Set before RaceEnd, which places the target using this limit.
  manager->distanceOfRunAfterGoalMax = GetParam().max;
  PassPoint* goal = course.points.back();
  FlyPast(goal);
  auto* body = manager->player->GetComponent<engine::Rigidbody>();
  // The speed at the goal is taken from the body's velocity, so this has to be in place before
  // RaceEnd.
  body->velocity = goal->transform()->forward() * GetParam().speed;
  manager->RaceEnd();
  // The body is brought to rest once its speed has been taken, so that only the pull moves the
  // player from here on.
  EXPECT_EQ(body->velocity, Vector3::zero());
  GameObject* target = GameObject::Find("TargetObjectOfRunningAfterTheGoal");
  ASSERT_NE(target, nullptr);
  EXPECT_NEAR(Vector3::Distance(target->transform()->position(), goal->transform()->position()),
              GetParam().expectedDistance, 1e-3f);
  ASSERT_NE(manager->runningAfterTheGoal(), nullptr);
  // Slow finishes are raised to 10, so the case with speed 4 is pulled as if it had been 10.
  // Without that floor, a player standing at the goal would never reach the target.
  EXPECT_FLOAT_EQ(manager->runningAfterTheGoal()->palyerSpeedAtGoal, std::max(GetParam().speed, 10.0f));
  // The frame limit makes a pull that never finishes fail here instead of running on.
  EXPECT_TRUE(RunUntil([&] { return manager->isEndRunningAfterTheGoal; }, 72 * 20));
  // The pull may end short of its target, so nearness is checked and not equality.
  EXPECT_LT(Vector3::Distance(manager->player->transform()->position(), target->transform()->position()), 3.5f);
}

// The distances fit 1.5 times the speed, with the speed at least 10 and the result at most the
// maximum. Speed 4 counts as 10 and gives 15; speed 60 would give 90 and is cut to 40; speed 20
// gives 30, well under its 62.
INSTANTIATE_TEST_SUITE_P(Speeds, PullTest,
                         ::testing::Values(PullCase{4, 40, 15}, PullCase{60, 40, 40}, PullCase{20, 62, 30}),
    [](const auto& info) {
      return "Speed" + std::to_string(int(info.param.speed)) + "Max" + std::to_string(int(info.param.max));
    });

TEST_F(ProgressTest, APullStartingOnItsTargetEndsAtOnce) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  GameObject* target = GameObject::Create("Target");
  // The distance is zero from the start, so there is no direction to move in; the pull must end in
  // its first step and leave the player exactly on the target.
  target->transform()->SetPosition(manager->player->transform()->position());
  RunningAfterTheGoal pull;
  pull.Init(manager->player.get(), target, Vector3::zero());
  RunFrames(1);
  // This pull belongs to no manager, so the test steps it itself.
  pull.PlayerMove();
  EXPECT_TRUE(pull.isEnd);
  EXPECT_EQ(manager->player->transform()->position(), target->transform()->position());
}

TEST_F(ProgressTest, TheRaceEndStopsEverythingAndPullsThePlayerToTheResult) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  // The frame after this lets the manager see the end of the countdown, so the goal is reached in
  // a race that is under way.
  manager->startManager->isEndCountdown = true;
  RunFrames(1);
  manager->totalLapNum = 1;
  // FlyLap places the player without touching the velocity, so this is the speed the race end
  // finds.
  manager->player->GetComponent<engine::Rigidbody>()->velocity = Vector3(0, 0, 20);
  FlyLap();
  ASSERT_TRUE(manager->isRaceEnd);
  EXPECT_TRUE(manager->magicBroomMove->isRaceFinish);
  EXPECT_TRUE(manager->playerStatus->isForcedStop);
  EXPECT_FALSE(manager->isPausePossible);
  // The battle layer is told of the end, and nothing is sent to it afterwards.
  EXPECT_EQ(battle->calls.back(), "end");
  for (auto& cpu : manager->CurrentRaceNPCList) EXPECT_TRUE(cpu->isRaceEnd);
  ASSERT_NE(manager->runningAfterTheGoal(), nullptr);
  EXPECT_TRUE(RunUntil([&] { return manager->isEndRunningAfterTheGoal; }, 72 * 10));
  // Only the beginning of the line is compared, since the time in it depends on the run.
  EXPECT_TRUE(log.ContainsSubstring("SingleRaceSceneManager: result: time"));
}

TEST_F(ProgressTest, Map14GoesStraightIntoTheStory) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_14, Fork());
  ASSERT_FALSE(HasFatalFailure());
  // Called directly, without a race or a pull, because only the choice between result board and
  // story is tested.
  manager->EndRunningAfterTheGoal();
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Episode_14_ReturnScene"));
  EXPECT_FALSE(log.ContainsSubstring("SingleRaceSceneManager: result"));
}

TEST_F(ProgressTest, TheDebugRaceEndOpensTheResultAfterTwoAndAHalfSeconds) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  // The flag is picked up in the next frame and ends the race wherever the player is, so there is
  // no pull towards a target.
  manager->isDebugRaceEnd = true;
  RunFrames(1);
  EXPECT_TRUE(manager->isRaceEnd);
  EXPECT_EQ(manager->runningAfterTheGoal(), nullptr);
  // The checks at about 2.4 s and 2.6 s bracket the delay of 2.5 s.
  RunSeconds(2.4);
  EXPECT_FALSE(log.ContainsSubstring("SingleRaceSceneManager: result"));
  RunSeconds(0.2);
  EXPECT_TRUE(log.ContainsSubstring("SingleRaceSceneManager: result"));
}

TEST_F(ProgressTest, TheTutorialWarpIntoTheLastSectionStartsTheFreeFlight) {
  SetUpCourse(SC_SceneType::SC_Tutorial_00_GamePlay, Warp());
  ASSERT_FALSE(HasFatalFailure());
  // The exit lies in c, the last section of this course, and that is what turns the warp into the
  // free flight.
  WarpPastSectionB();
  EXPECT_TRUE(manager->isFreeMode);
  EXPECT_FLOAT_EQ(manager->flightStatusManager->baseMaxSpeed, 8.0f);
  engine::SpriteRenderer* logo = manager->tittleLogo.get();
  ASSERT_NE(logo, nullptr);
  // The logo exists at once but is fully transparent, so its fade can be followed through the
  // alpha alone.
  EXPECT_FLOAT_EQ(logo->color.a, 0.0f);
  RunSeconds(1.2);
  EXPECT_GT(logo->color.a, 0.0f) << "the logo starts fading in 1 s later";
  // 3.7 s after the warp the fade has ended, yet the stage must not have been left.
  RunSeconds(2.5);
  EXPECT_FLOAT_EQ(logo->color.a, 1.0f);
  EXPECT_FALSE(log.ContainsSubstring("SC_Tutorial_00_ReturnScene"));
  // 3.7 s have already run, so this brings the sum to 17.7 s, just past the 17.6 s at which the
  // free flight ends.
  RunSeconds(17.6 - 3.7 + 0.1);
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Tutorial_00_ReturnScene"));
}

TEST_F(ProgressTest, ATutorialWarpBeforeTheLastSectionSetsTheTutorialSpeed) {
  std::vector<SectionSpec> sections = Warp();
  sections.push_back({"d", Line(2000, 0, 80, 120, 20), {"a"}});
  // With c leading to d, the exit is no longer in the last section. The link from d to a keeps the
  // course closed, and the same warp now gives the speed 40 instead of 8.
  sections[2].next = {"d"};
  SetUpCourse(SC_SceneType::SC_Tutorial_00_GamePlay, sections);
  ASSERT_FALSE(HasFatalFailure());
  WarpPastSectionB();
  EXPECT_FALSE(manager->isFreeMode);
  EXPECT_FLOAT_EQ(manager->flightStatusManager->baseMaxSpeed, 40.0f);
}

TEST_F(ProgressTest, TheRingManagersSectionCorrectsTheTargetAtABranch) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  auto* rings = GameObject::Create("Rings")->AddComponent<LeyRingManager>();
  manager->leyRingManager = rings;
  while (manager->playerTargetPassPoint->sectionInfoID != "b") Advance();
  // The ring manager is set by hand to the section the player is already heading for, which must
  // leave the target alone.
  rings->currentSectionID = "b";
  manager->BranchRouteSelectionInLeyRingManager();
  EXPECT_EQ(manager->playerTargetPassPoint->sectionInfoID, "b") << "all managers agree: nothing changes";
  // Now the ring manager has gone down the other branch, and its section wins over the manager's
  // own target.
  rings->currentSectionID = "c";
  manager->BranchRouteSelectionInLeyRingManager();
  EXPECT_EQ(manager->playerTargetPassPoint.get(), course.Point("SectionCStart"));
  // After the correction the index stands one past the target in the list, so the entry before it
  // is c's start.
  EXPECT_EQ(manager->allPassPointList[manager->playerPassPointListCurrentIndex - 1].get(), course.Point("SectionCStart"));
}

TEST_F(ProgressTest, TheLeyRoadFadesOutOverASecondAndSwitchesOff) {
  SetUpCourse(SC_SceneType::SC_SinglePlayer_Map_03, Fork());
  ASSERT_FALSE(HasFatalFailure());
  // Created after the set-up, so RaceEnd itself has to find the road by this name.
  GameObject* road = GameObject::Create("LeyRoadObject_HQ");
  std::vector<engine::MeshRenderer*> pieces;
  for (int i = 0; i < 3; ++i)
    pieces.push_back(GameObject::Create("Piece", road->transform())->AddComponent<engine::MeshRenderer>());
  manager->RaceEnd();
  EXPECT_EQ(manager->leyRoadObjectParent.get(), road);
  RunSeconds(0.5);
  for (auto* piece : pieces) {
    const float uv = piece->material()->GetFloat("_UV");
    EXPECT_GT(uv, 0.0f);
    EXPECT_LT(uv, 0.35f);
    // Both values move in proportion: a _UV of 0.35 goes with a _Tint of 5, so 0.175 goes with
    // 2.5. The exact progress after half a second is left open.
    EXPECT_NEAR(piece->material()->GetFloat("_Tint"), uv / 0.35f * 5.0f, 1e-3f);
  }
  // 1.1 s in all, just past the one-second fade, after which the whole road is switched off and
  // not only made transparent.
  RunSeconds(0.6);
  EXPECT_FALSE(road->activeSelf());
  EXPECT_FLOAT_EQ(pieces[0]->material()->GetFloat("_BGColor_Alpha"), 0.0f);
}

}  // namespace
}  // namespace race_test
