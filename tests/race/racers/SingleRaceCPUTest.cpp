/*
 * Races one computer racer through short courses built in code and checks arrival, laps, warps,
 * place levels, fork choices and what it does after the finish. A test builds the course first and
 * then the racer on it, and adds aim spots, a race scene or an item life where the behaviour needs
 * them. Race frames then drive the whole racer, while other tests set its fields and call a single
 * method. Objects the racer looks up itself must exist before it is made. Tests that loop over
 * whole races destroy their objects at the end of each pass, so the next pass finds only its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/masterdata/MasterData.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "flight/effects/BroomTrailController.h"
#include "flight/status/FlightStatusManager.h"
#include "race/racers/RacerFixture.h"

using namespace engine;
using State = SingleRaceCPUState;

namespace {

// Records what the racer's states ask of the item life.
class CountingItemLife : public Component, public RacerItemLife {
 public:
  // One count per call, so the tests can compare them with the number of race frames run.
  int lookAheads = 0, claims = 0, spends = 0, attacks = 0;
  // The answer is no every time, so no item point is ever reported as near and the counts depend
  // only on how often the racer asks.
  bool IsApproachedTheItemGeneratePoint(SingleRaceCPU&) override {
    ++lookAheads;
    return false;
  }
  void AimForItem(SingleRaceCPU&) override { ++claims; }
  // Not counted; the answer only tells the racer that its item point lies behind it.
  bool IsPassedTargetItemGeneratePoint(SingleRaceCPU&) override { return true; }
  void TryUseMagic(SingleRaceCPU&) override { ++spends; }
  void AttackToPlayer(SingleRaceCPU&) override { ++attacks; }
};

class SingleRaceCPUTest : public racer_test::RacerFixture {};

// Arrival has two independent ways in: within one metre of the aim spot, or beyond the plane
// through the point at right angles to its facing.
TEST_F(SingleRaceCPUTest, ItArrivesWithinOneMetreOfItsAimSpotOrPastThePointsPlane) {
  PassPointManager* course = MakeStraightCourse(3, 100);
  SingleRaceCPU* cpu = MakeRacer(course);
  PassPoint* target = course->allPassPointList[1].get();  // at z = 200, facing +z
  // Every entry gets the same spot, two metres off the centre, so the result does not depend on
  // which entry the racer aims for.
  target->passPositionList.assign(3, Vector3{2, 0, 200});
  cpu->targetPassPoint = target;
  struct Case {
    Vector3 at;
    bool arrived;
  };
  // The aim spot is {2, 0, 200}. At z 199.2 the racer is 0.8 away, at 199.0 exactly 1, which still
  // counts, and at 198.9 it is 1.1 away. From {3, 0, 199} the distance is about 1.41, so being
  // close on each axis is not enough. The last two are over 7 metres from the spot, so only the
  // plane at z 200 decides between 200.1 and 199.9.
  for (const Case& c : {Case{{2, 0, 199.2f}, true}, Case{{2, 0, 199.0f}, true}, Case{{2, 0, 198.9f}, false},
                        Case{{3, 0, 199.0f}, false}, Case{{-5, 3, 200.1f}, true}, Case{{-5, 3, 199.9f}, false}}) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z);
    cpu->transform()->SetPosition(c.at);
    EXPECT_EQ(cpu->IsArrivedTargetPassPoint(), c.arrived);
  }
  // The plane is the point's own: turned to face +x, z no longer decides.
  target->transform()->SetEulerAngles({0, 90, 0});
  // Facing +z this would be 5 metres past the plane; facing +x it is 5 metres short of it, and the
  // aim spot is about 8.6 metres away, so neither way of arriving holds.
  cpu->transform()->SetPosition({-5, 0, 205});
  EXPECT_FALSE(cpu->IsArrivedTargetPassPoint());
}

TEST_F(SingleRaceCPUTest, ItRacesItsLapsAlongTheCourseAndFinishes) {
  PassPointManager* course = MakeStraightCourse(5, 60);
  CentreAimSpots(course);
  SingleRaceCPU* cpu = MakeRacer(course, 3, 2);
  cpu->singleRaceSceneManager = MakeRaceScene(3, 2);
  cpu->transform()->SetPosition({0, 0, 0});
  int frames = 0;
  // A lap restarts at the first point's successor, so the test course's laps run the straight
  // again from the start: the racer is put back, as a closed course would bring it back.
  int lapsSeen = 0;
  // The limit is 120 seconds at 72 frames a second. A racer that never finishes leaves the loop
  // there and fails the goal check instead of hanging the test.
  while (!cpu->isGoal && frames < 72 * 120) {
    RaceFrames(cpu, 1);
    ++frames;
    if (cpu->laps != lapsSeen) {
      lapsSeen = cpu->laps;
      // The first point stands at z 60 and its successor at z 120, so from z 50 the racer has its
      // next target ahead of it again.
      cpu->transform()->SetPosition({0, 0, 50});
    }
  }
  EXPECT_TRUE(cpu->isGoal);
  EXPECT_EQ(cpu->laps, 2);
  EXPECT_TRUE(log.ContainsSubstring("SingleRaceCPU 1: goal after 2 laps"));
  // The small margin allows for float rounding in the length of the velocity.
  EXPECT_LE(cpu->moveSpeed, cpu->moveSpeedMax + 1e-3f);
  // Reaching the goal on stage 3 does not change the state; only stage 14 sends a finished racer
  // to STAND.
  EXPECT_TRUE(cpu->IsCurrentState(State::ADVANCE));
}

TEST_F(SingleRaceCPUTest, AFinishedRacerOrAFinishedRaceStopsItemsAndAttacksButNotTheLookAhead) {
  // The two flags are set in separate passes, so each is shown to stop the items and attacks
  // without the other.
  for (bool goalNotRaceEnd : {true, false}) {
    SCOPED_TRACE(goalNotRaceEnd ? "racer finished" : "player finished");
    // Made before the racer, because the racer has to find it during its own set-up; the check on
    // itemLife below guards that order.
    auto* life = GameObject::Create("ItemUseAIManager")->AddComponent<CountingItemLife>();
    // Two kilometres of course, so the racer cannot reach the goal by itself within the 20 frames
    // and set the flag early.
    PassPointManager* course = MakeStraightCourse(40, 50);
    SingleRaceCPU* cpu = MakeRacer(course);
    ASSERT_EQ(cpu->itemLife.get(), life);
    RaceFrames(cpu, 10);
    EXPECT_EQ(life->spends, 10);
    EXPECT_EQ(life->attacks, 10);
    // Two look-aheads per frame while racing, but only one per frame after the flag is set: ten
    // more frames raise the count from 20 to 30. One of the two calls therefore belongs to the
    // part that stops with the items.
    EXPECT_EQ(life->lookAheads, 20);
    (goalNotRaceEnd ? cpu->isGoal : cpu->isRaceEnd) = true;
    RaceFrames(cpu, 10);
    EXPECT_EQ(life->spends, 10);
    EXPECT_EQ(life->attacks, 10);
    EXPECT_EQ(life->lookAheads, 30);
    // Removed at once, since the next pass makes objects of the same names and a lookup by name
    // could otherwise return these.
    Object::DestroyImmediate(life->gameObject());
    Object::DestroyImmediate(cpu->gameObject());
    Object::DestroyImmediate(GameObject::Find("PassPointManager"));
    Object::DestroyImmediate(GameObject::Find(PassPointManager::kPassPointParentName));
  }
}

TEST_F(SingleRaceCPUTest, OnStageFourteenAFinishedRacerGlidesToAStandElsewhereItFliesOn) {
  for (int stage : {14, 3}) {
    SCOPED_TRACE(stage);
    PassPointManager* course = MakeStraightCourse(3, 40);
    CentreAimSpots(course);
    SingleRaceCPU* cpu = MakeRacer(course, 3, 1);
    cpu->singleRaceSceneManager = MakeRaceScene(stage, 1);
    // The condition also steps the racer, so each frame of the wait is a race frame and the loop
    // ends on the very frame it finishes.
    RunUntil([&] {
      cpu->RaceSceneUpdate();
      return cpu->isGoal;
    });
    ASSERT_TRUE(cpu->isGoal);
    // The state is read one frame after the goal, which leaves the finished racer a step in which
    // to change it.
    RaceFrames(cpu, 1);
    EXPECT_EQ(cpu->IsCurrentState(State::STAND), stage == 14);
    if (stage == 14) {
      const float speed = cpu->moveVector.magnitude();
      const Vector3 at = cpu->transform()->position();
      RaceFrames(cpu, 72);
      // One second of the glide's drag of 1 per second.
      EXPECT_NEAR(cpu->moveVector.magnitude(), speed * std::pow(1.0f - 1.0f / 72, 72), 0.05f);
      // With the speed falling to about 0.37 of its start over the second, the steps add up to
      // roughly 0.63 times the starting speed. Half of it is a lower bound that a racer stopped on
      // the spot would fail.
      EXPECT_GT(Vector3::Distance(cpu->transform()->position(), at), speed * 0.5f);
    }
    Object::DestroyImmediate(cpu->gameObject());
    Object::DestroyImmediate(GameObject::Find("PassPointManager"));
    Object::DestroyImmediate(GameObject::Find(PassPointManager::kPassPointParentName));
  }
}

// STAND alone does not make a racer glide: without isGoal the velocity still dies down but is not
// applied to the position.
TEST_F(SingleRaceCPUTest, AnUnfinishedRacerInStandStaysPut) {
  PassPointManager* course = MakeStraightCourse(3, 40);
  SingleRaceCPU* cpu = MakeRacer(course);
  RaceFrames(cpu, 30);
  cpu->ChangeState(State::STAND);
  const Vector3 at = cpu->transform()->position();
  const float speed = cpu->moveVector.magnitude();
  RaceFrames(cpu, 72);
  // Compared exactly, as even one small step of the remaining velocity would show here.
  EXPECT_EQ(cpu->transform()->position(), at);
  EXPECT_LT(cpu->moveVector.magnitude(), speed);
}

TEST_F(SingleRaceCPUTest, ADoubledMaximumSpeedCoefficientDoublesAccelerationAndCap) {
  // Made before the racer, which looks it up during set-up; the next check confirms it holds this
  // one.
  auto* status = GameObject::Create(FlightStatusManager::kObjectName)->AddComponent<FlightStatusManager>();
  PassPointManager* course = MakeStraightCourse(3, 1000);
  SingleRaceCPU* cpu = MakeRacer(course, 2);
  ASSERT_EQ(cpu->flightStatusManager.get(), status);
  // So far away that the direction stays the same through thousands of steps and the velocity
  // grows along one line.
  const Vector3 far{0, 0, 100000};
  auto velocityAfter = [&](float coef, int frames) {
    // Index 1 is this racer's slot. The velocity is cleared as well, so each measurement starts
    // from rest and not from the previous one's speed.
    status->conditionCoefMaxSpeed[1] = coef;
    cpu->moveVector = {};
    for (int i = 0; i < frames; ++i) cpu->AccelerateTowards(far);
    return cpu->moveVector.magnitude();
  };
  // One frame has to pass so that the delta time read below is that of a real step.
  RunFrames(1);
  const float dt = Time::deltaTime();
  // From rest, a single step gives exactly acceleration times delta time, far below the cap, so
  // this measures acceleration alone.
  EXPECT_NEAR(velocityAfter(1, 1), cpu->moveSpeedAcceleration * dt, 1e-4f);
  EXPECT_NEAR(velocityAfter(2, 1), 2 * cpu->moveSpeedAcceleration * dt, 1e-4f);
  EXPECT_FLOAT_EQ(cpu->buffMaxSpeedFactor, 2);
  // 2000 steps are nearly 28 seconds of acceleration, enough to reach the cap and show that it
  // holds. A coefficient below 1 lowers the cap in the same way.
  EXPECT_NEAR(velocityAfter(1, 2000), cpu->moveSpeedMax, 1e-3f);
  EXPECT_NEAR(velocityAfter(2, 2000), 2 * cpu->moveSpeedMax, 1e-3f);
  EXPECT_NEAR(velocityAfter(0.5f, 2000), 0.5f * cpu->moveSpeedMax, 1e-3f);
}

TEST_F(SingleRaceCPUTest, AWarpPlacesItAtTheExitWithItsVelocityTurnedAndItStandsForATenthOfASecond) {
  // The racer comes in along +z, and the exit faces +x far from the entrance, so the position, the
  // turn of the velocity and the next target can each be told apart.
  std::vector<Point> pts(4);
  pts[0].position = {0, 0, 20};
  pts[0].type = "start";
  pts[1].position = {0, 0, 60};
  pts[1].warpEntrance = true;
  pts[2].position = {500, 10, 300};
  pts[2].euler = {0, 90, 0};
  pts[2].warpExit = true;
  pts[3].position = {800, 10, 300};
  pts[3].type = "end";
  pts[3].goal = true;
  pts[3].euler = {0, 90, 0};
  PassPointManager* course = MakeCourse(pts);
  CentreAimSpots(course);
  SingleRaceCPU* cpu = MakeRacer(course);
  // Kept from before the warp, because the warp switches this object off and the end of the wait
  // switches it on again.
  GameObject* trail = cpu->cpuTailController->gameObject();
  RunUntil([&] {
    cpu->RaceSceneUpdate();
    return cpu->isDuringWarp;
  });
  ASSERT_TRUE(cpu->isDuringWarp);
  PassPoint* exit = course->allPassPointList[2].get();
  EXPECT_EQ(cpu->transform()->position(), exit->transform()->position());
  EXPECT_EQ(cpu->targetPassPoint.get(), exit);
  EXPECT_FALSE(trail->activeSelf());
  const Vector3 v = cpu->moveVector;
  EXPECT_GT(v.x, 0);
  // The flight was along +z before the warp, so nearly all of the speed must now lie along x; up
  // to five percent may remain sideways.
  EXPECT_NEAR(v.z, 0, 0.05f * v.magnitude());

  // 0.1 s still: 7 frames of 1/72 s are under it, the 8th reaches it.
  for (int i = 0; i < 7; ++i) {
    RaceFrames(cpu, 1);
    EXPECT_EQ(cpu->transform()->position(), exit->transform()->position());
    EXPECT_TRUE(cpu->isDuringWarp);
  }
  RaceFrames(cpu, 1);
  EXPECT_FALSE(cpu->isDuringWarp);
  EXPECT_TRUE(trail->activeSelf());
  // The frame that ends the wait is not yet checked for movement; the racer has to be moving by
  // the one after it.
  RaceFrames(cpu, 1);
  EXPECT_GT(cpu->transform()->position().x, exit->transform()->position().x);
  // Past the exit's plane at once: the next target is the point beyond it.
  EXPECT_EQ(cpu->targetPassPoint.get(), course->allPassPointList[3].get());
}

TEST_F(SingleRaceCPUTest, ItsLevelFollowsItsPlaceWithinTheRows) {
  PassPointManager* course = MakeStraightCourse(3, 40);
  SingleRaceCPU* cpu = MakeRacer(course, 5);
  SingleRaceSceneManager* scene = MakeRaceScene(3, 2);
  scene->npcLevelAddedByRank1 = -2;
  scene->npcLevelAddedByRank2 = 0;
  scene->npcLevelAddedByRank3 = 3;
  scene->npcLevelAddedByRank4 = 7;
  cpu->singleRaceSceneManager = scene;
  // Messages from the set-up are dropped, so the warning count below covers only the levels asked
  // for here.
  log.Clear();
  struct Case {
    int base, rank, level;
  };
  // Base 5 with the bonuses -2, 0, 3 and 7 gives 3, 5, 8 and 12, the last cut to 10, and 9 + 3 is
  // cut the same way. Rank 0 also ends at 10, which from base 5 only the fourth place's bonus of 7
  // can reach. Base 2 in first place gives 0, and cpuLevel keeps that 0; only the row is held in
  // range.
  for (const Case& c : {Case{5, 1, 3}, Case{5, 2, 5}, Case{5, 3, 8}, Case{5, 4, 10}, Case{9, 3, 10}, Case{5, 0, 10},
                        Case{2, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "base " << c.base << " rank " << c.rank);
    cpu->cpuLevelBase = c.base;
    cpu->SetRank(c.rank);
    EXPECT_EQ(cpu->cpuLevel, c.level);
    // Levels count from 1 and rows from 0: level 8 reads row 7, and level 0 is raised to 1 and
    // reads row 0.
    const int row = std::clamp(c.level, 1, 10) - 1;
    EXPECT_FLOAT_EQ(cpu->moveSpeedMax, cpu->moveSpeedMaxListEveryGameLevelArray[static_cast<size_t>(row)]);
    EXPECT_FLOAT_EQ(cpu->moveSpeedAcceleration, cpu->moveSpeedAccelerationListEveryGameLevelArray[static_cast<size_t>(row)]);
    EXPECT_FLOAT_EQ(cpu->moveSpeedDeceleration, 0.5f);
  }
  // Level 0 flies as level 1, with one warning however often the ranking repeats it.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("SingleRaceCPU 1: level 0 is outside the \"CPU_Status\" rows 1 to 10; level 1 is used"));
  // The base is still 2 from the last case, so this asks for level 0 once more.
  cpu->SetRank(1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(SingleRaceCPUTest, ItsLevelsComeFromTheCPUStatusRows) {
  PassPointManager* course = MakeStraightCourse(3, 40);
  SingleRaceCPU* cpu = MakeRacer(course, 4);
  ASSERT_EQ(cpu->moveSpeedMaxListEveryGameLevelArray.size(), 10u);
  const CPURaceStatus& rows = MasterData::Instance().cpuRaceStatus;
  // Level 4 is the fourth row, index 3.
  EXPECT_FLOAT_EQ(cpu->moveSpeedMax, rows.moveSpeedMaxListEveryGameLevelArray[3]);
  EXPECT_FLOAT_EQ(cpu->moveSpeedAcceleration, rows.moveSpeedAccelerationListEveryGameLevelArray[3]);
}

TEST_F(SingleRaceCPUTest, ItsModelAndBroomSitOnItWithTheLineTerminal) {
  PassPointManager* course = MakeStraightCourse(3, 40);
  SingleRaceCPU* cpu = MakeRacer(course, 3, 2, {1, 2, 3});
  ASSERT_TRUE(cpu->model && cpu->broom);
  EXPECT_EQ(cpu->model->transform()->parent(), cpu->transform());
  EXPECT_EQ(cpu->model->transform()->localPosition(), Vector3{});
  EXPECT_EQ(cpu->broom->name(), "PF_Broom_02_Bronze (Clone)");
  EXPECT_EQ(cpu->broom->transform()->parent()->gameObject()->name(), "BroomPosition");
  Transform* terminal = cpu->GetBroomTandrilTerminalPosition();
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->gameObject()->name(), "TandrilLineTerminal");
  // Set-up alone leaves the racer advancing towards the first point; no race frame has been run.
  EXPECT_TRUE(cpu->IsCurrentState(State::ADVANCE));
  EXPECT_EQ(cpu->targetPassPoint.get(), course->allPassPointList[0].get());
}

TEST_F(SingleRaceCPUTest, WithoutATrailControllerTheTrailsAreNeverTouched) {
  PassPointManager* course = MakeStraightCourse(3, 40);
  // Built by hand instead of with MakeRacer, so that the object carries no trail controller of its
  // own.
  GameObject* go = GameObject::Create("PF_SingleRaceCPU_2");
  auto* cpu = go->AddComponent<SingleRaceCPU>();
  GameObject* stray = GameObject::Create("StrayTrail");
  auto* trail = stray->AddComponent<BroomTrailController>();
  // The partner's trail is there to be touched by mistake: neither Init nor TailLineOff may set it
  // up or hide it while the racer has none itself.
  cpu->partnerTailController = trail;
  cpu->Init(3, 2, 2, course, racer_test::Character("Pelva"), racer_test::Broom("Broom_01_Bronze"),
            SingleRaceSceneManager::SingleRacePersonKey::CPU2, 2);
  cpu->TailLineOff();
  EXPECT_TRUE(stray->activeSelf());
  EXPECT_FALSE(trail->isInit);
}

TEST_F(SingleRaceCPUTest, ItSetsItsTrailsNormalSpeedAndReportsItsSpeedToTheBroomEffects) {
  PassPointManager* course = MakeStraightCourse(3, 40);
  SingleRaceCPU* cpu = MakeRacer(course, 3);
  ASSERT_TRUE(cpu->cpuTailController);
  EXPECT_TRUE(cpu->cpuTailController->isInit);
  // The trail measures against the racer's top speed, so it has to be given the speed of the
  // racer's level.
  EXPECT_FLOAT_EQ(cpu->cpuTailController->normalSpeed, cpu->moveSpeedMax);
  RaceFrames(cpu, 20);
  // Read through the interface, as the broom effects see the racer, and not through the racer's
  // own members.
  RacerEffectSource* source = cpu;
  EXPECT_EQ(source->RacerSlot(), 1);
  EXPECT_FLOAT_EQ(source->CurrentMoveSpeed(), cpu->moveSpeed);
  EXPECT_GT(cpu->moveSpeed, 0);
}

TEST_F(SingleRaceCPUTest, TurnAndClimbLevelsFollowTheAngleBetweenVelocityAndFacing) {
  PassPointManager* course = MakeStraightCourse(3, 40);
  SingleRaceCPU* cpu = MakeRacer(course);
  const float d = Mathf::Deg2Rad;
  struct Case {
    Vector3 velocity;
    float roll, pitch;
  };
  // Velocity to the right of the facing gives a negative roll and to the left a positive one. 25
  // degrees gives half and 80 the full level, in line with a limit at 50 degrees. Pitch is
  // steeper: 10 degrees up gives half and 30 down is already full. A racer at rest has no
  // direction and must give 0 for both.
  for (const Case& c : {Case{{std::sin(25 * d), 0, std::cos(25 * d)}, -0.5f, 0},
                        Case{{-std::sin(25 * d), 0, std::cos(25 * d)}, 0.5f, 0},
                        Case{{std::sin(80 * d), 0, std::cos(80 * d)}, -1, 0},
                        Case{{0, std::sin(10 * d), std::cos(10 * d)}, 0, 0.5f},
                        Case{{0, -std::sin(30 * d), std::cos(30 * d)}, 0, -1},
                        Case{{0, 0, 0}, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z);
    // Every case is measured from a facing of +z, whatever the case before it left behind.
    cpu->transform()->SetRotation(Quaternion::identity());
    cpu->moveVector = c.velocity * 30;
    cpu->SetMovingState();
    EXPECT_NEAR(cpu->leftAndRightRotationAnimationLevel, c.roll, 1e-3f);
    EXPECT_NEAR(cpu->risingAndDescendingAnimationLevel, c.pitch, 1e-3f);
  }
}

TEST_F(SingleRaceCPUTest, AtAForkRacersTakeTheWeightedRoutesUnlessThePlayerTookOne) {
  // Section a ends in a fork to b and c; both lead to the goal.
  std::vector<Point> pts(6);
  pts[0] = {{0, 0, 20}, "a", "start", "SectionAStart"};
  // The last field names the sections that may follow, separated by a comma, which is what gives
  // the fork its two ways on.
  pts[1] = {{0, 0, 40}, "a", "end", "SectionAEnd", "SectionBStart,SectionCStart"};
  pts[1].branch = true;
  pts[2] = {{-20, 0, 80}, "b", "start", "SectionBStart"};
  pts[3] = {{-20, 0, 120}, "b", "end", "SectionBEnd", "SectionDStart"};
  pts[4] = {{20, 0, 80}, "c", "start", "SectionCStart"};
  pts[5] = {{20, 0, 120}, "c", "end", "SectionCEnd", "SectionDStart"};
  PassPointManager* course = MakeCourse(pts);
  auto routes = std::make_shared<NPCRouteSelectionData>();
  NPCRouteSelectionData::BranchPoint fork;
  fork.sectionInfoID = "a";
  // The rates are relative weights and need not add up to 1 or 100: 3 and 1 send three racers out
  // of four to b.
  fork.sectionRateList = {{"b", 3}, {"c", 1}};
  routes->branchPointList.push_back(fork);
  course->routeSelectionData = routes;
  SingleRaceCPU* cpu = MakeRacer(course);
  PassPoint* forkPoint = course->allPassPointList[1].get();
  PassPoint* startB = course->allPassPointList[2].get();
  PassPoint* startC = course->allPassPointList[4].get();

  // A fixed seed makes the draws the same on every run, so the tolerance below cannot fail by
  // chance now and then.
  Random::InitState(20240611);
  std::map<PassPoint*, int> taken;
  const int runs = 4000;
  for (int i = 0; i < runs; ++i) {
    cpu->targetPassPoint = forkPoint;
    cpu->ArrivePassPoint();
    ++taken[cpu->targetPassPoint.get()];
  }
  // No third target may turn up. A route never taken counts as 0, since reading a missing map
  // entry creates it.
  EXPECT_EQ(taken[startB] + taken[startC], runs);
  // The expected split is 3000 to 1000. A ratio from 2.7 to 3.3 allows roughly 2920 to 3070 racers
  // on b.
  EXPECT_NEAR(static_cast<double>(taken[startB]) / taken[startC], 3.0, 0.3);

  // The route with the smaller weight is marked, so 50 choices of it in a row cannot come from the
  // weights.
  startC->isPlayerPassed = true;
  for (int i = 0; i < 50; ++i) {
    cpu->targetPassPoint = forkPoint;
    cpu->ArrivePassPoint();
    EXPECT_EQ(cpu->targetPassPoint.get(), startC);
  }
}

}  // namespace
