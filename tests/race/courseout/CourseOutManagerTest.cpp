// The course-out judge: the radii and the along-axis limit, the timer and forced respawns,
// the alarm and the mascot's warning, pass points, and judging around the race start.
#include "race/courseout/CourseOutManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"
#include "flight/respawn/PlayerStatus.h"
#include "race/course/PassPoint.h"
#include "race/courseout/CourseOutUIManager.h"
#include "race/rings/RaceAudioScene.h"
#include "race/scene/SingleRaceSceneManager.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr const char* kWarning = "VOD_1PRace_CourseOut1_Quib";

class CourseOutManagerTest : public race_test::RaceAudioScene {
 protected:
  void SetUp() override {
    RaceAudioScene::SetUp();
    status = player->AddComponent<PlayerStatus>();
    respawn = player->AddComponent<DecelerationDetection>();
    auto* course = GameObject::Create("Course");
    course->SetTag("RaceCourceObject");
    auto* generator = GameObject::Create("CPUPassPointGenerator", course->transform());
    // Pass points 0, 1, 2 along +z, 30 apart; point 1 (the first target) at the origin.
    for (int i = 0; i < 3; ++i) {
      auto* pp = GameObject::Create("PassPoint" + std::to_string(i), generator->transform())->AddComponent<PassPoint>();
      pp->transform()->SetPosition({0, 0, 30.0f * (i - 1)});
      pp->sectionInfoID = i < 2 ? "a" : "b";
      points.push_back(pp);
    }
    manager = GameObject::Create(CourseOutManager::kObjectName)->AddComponent<CourseOutManager>();
  }

  void Start(float courseOut, float forced, bool raceStarted = true) {
    manager->courseOutRange = courseOut;
    manager->forcedCourseOutRange = forced;
    RunFrames(1);
    respawn->Init();
    respawn->isRaceStart = raceStarted;
    manager->Init();
    TakeEffects();
  }
  // The player at a point in the target pass point's frame.
  void At(float x, float y, float z) { player->transform()->SetPosition(Vector3{x, y, z}); }
  // One race frame: the clock, then the judge.
  void Frame() {
    RunFrames(1);
    manager->RaceSceneUpdate();
    for (auto& e : TakeEffects()) effects.push_back(e);
  }
  void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Frame();
  }
  int Warnings() const { return static_cast<int>(std::count(effects.begin(), effects.end(), kWarning)); }
  // The loop's volume as the audio manager plays it; -1 when no source plays it.
  float AlarmVolume() const {
    for (auto& source : am->Ambient_AudioSourceArray)
      if (source->isPlaying() && source->clip() && source->clip()->name() == "SE_1PRace_CourseOut")
        return source->volume;
    return -1.0f;
  }

  PlayerStatus* status = nullptr;
  DecelerationDetection* respawn = nullptr;
  CourseOutManager* manager = nullptr;
  std::vector<PassPoint*> points;
  std::vector<std::string> effects;
};

TEST_F(CourseOutManagerTest, SetUpTakesTheFirstPassPointsAndStartsTheAlarmSilently) {
  Start(15, 15);
  EXPECT_TRUE(manager->isInit);
  EXPECT_EQ(manager->GetTargetPassPoint(), points[1]);
  EXPECT_EQ(manager->GetPrevPassPointTransform(), points[0]->transform());
  EXPECT_EQ(manager->TargetPassPoint(), points[1]);
  EXPECT_EQ(manager->currentSectionID, "a");
  EXPECT_FLOAT_EQ(manager->calcForceRespawnRangeZ, 3.0f * 15 * 15);
  EXPECT_FLOAT_EQ(AlarmVolume(), 0.0f);
}

// Where the player is against course-out 10 and forced 20 (x, y across, z along the axis).
TEST_F(CourseOutManagerTest, GeometryOfTheJudgement) {
  struct Case {
    Vector3 at;
    bool courseOut, forced;
  };
  const Case cases[] = {
      {{10, 0, 0}, false, false},     // on the course-out radius is on course
      {{6, 8, 0}, false, false},      // x² + y² = 100, across both axes
      {{10.5f, 0, 0}, true, false},   // off course
      {{0, -20, 0}, true, false},     // on the forced radius: not yet put back
      {{20.5f, 0, 0}, true, true},    // past the forced radius
      {{0, 0, -34.6f}, false, false}, // z² = 1197 < 3 × 20²
      {{0, 0, -34.7f}, false, true},  // z² = 1204: far along the axis, though centred
      {{0, 0, 34.7f}, false, true},   // the same beyond the target
  };
  Start(10, 20);
  for (const Case& c : cases) {
    At(c.at.x, c.at.y, c.at.z);
    manager->isNowRespawning = false;
    respawn->isRespawnProcess = false;
    Frame();
    EXPECT_EQ(manager->isCourseOut, c.courseOut) << c.at.x << " " << c.at.y << " " << c.at.z;
    EXPECT_EQ(manager->isForcedRespawn, c.forced) << c.at.x << " " << c.at.y << " " << c.at.z;
    EXPECT_EQ(respawn->isRespawnProcess, c.forced) << "a forced case asks for a respawn";
  }
}

TEST_F(CourseOutManagerTest, WithEqualRadiiLeavingTheCourseIsAnImmediateRespawnAskedForOnce) {
  Start(15, 15);
  At(15.5f, 0, 0);
  Frame();
  EXPECT_TRUE(manager->isCourseOut);
  EXPECT_TRUE(manager->isForcedRespawn);
  EXPECT_TRUE(manager->isNowRespawning);
  EXPECT_TRUE(respawn->isRespawnProcess);
  // Judging waits for the respawn: nothing changes while it runs.
  respawn->isManualRespawn = false;
  At(0, 0, 0);
  Frames(1.0);
  EXPECT_TRUE(manager->isCourseOut) << "not judged again";
  EXPECT_FALSE(respawn->isManualRespawn) << "no second request";
  // The respawn ends: judging goes on.
  manager->SetNowRespawning(false);
  Frame();
  EXPECT_FALSE(manager->isCourseOut);
}

TEST_F(CourseOutManagerTest, OffCourseForFiveSecondsOfFlyingTimeIsPutBack) {
  auto* move = player->AddComponent<MagicBroomMove>();
  Start(10, 20);
  At(15, 0, 0);
  Frames(3.0);
  EXPECT_TRUE(manager->isCourseOut);
  EXPECT_TRUE(move->isSlowDownByCourceOut);
  EXPECT_FALSE(respawn->isRespawnProcess);
  // Two seconds held still do not count.
  status->isForcedStop = true;
  Frames(2.0);
  EXPECT_FALSE(respawn->isRespawnProcess);
  status->isForcedStop = false;
  Frames(1.9);
  EXPECT_FALSE(respawn->isRespawnProcess);
  Frames(0.2);
  EXPECT_TRUE(respawn->isRespawnProcess);
  EXPECT_FALSE(manager->isNowRespawning) << "a timed respawn does not suspend judging";
  EXPECT_NEAR(manager->elapsedTime, 0.1f, 0.05f) << "the timer starts again";
  // Back on course: the slow-down ends and the timer is cleared.
  At(0, 0, 0);
  Frame();
  EXPECT_FALSE(move->isSlowDownByCourceOut);
  EXPECT_FLOAT_EQ(manager->elapsedTime, 0.0f);
}

TEST_F(CourseOutManagerTest, TheMascotWarnsOncePerEpisodeWhileTheAlarmSwellsAndFades) {
  Start(10, 20);
  At(15, 0, 0);
  Frame();
  EXPECT_EQ(Warnings(), 1);
  Frames(0.5);
  EXPECT_NEAR(AlarmVolume(), 0.5f, 0.01f);
  // Back on course for half a second: the alarm fades, and leaving again brings no warning.
  At(0, 0, 0);
  Frames(0.5);
  EXPECT_GT(AlarmVolume(), 0.1f);
  EXPECT_LT(AlarmVolume(), 0.4f);
  At(15, 0, 0);
  Frames(0.5);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_NEAR(AlarmVolume(), 0.5f, 0.01f);
  // Back long enough for the alarm to die out: the next episode warns again.
  At(0, 0, 0);
  Frames(1.2);
  EXPECT_FLOAT_EQ(AlarmVolume(), 0.0f);
  EXPECT_FALSE(manager->isCourseOutAlartPlayed);
  At(15, 0, 0);
  Frame();
  EXPECT_EQ(Warnings(), 2);
}

TEST_F(CourseOutManagerTest, PassPointsMoveOnAndTheSectionFollows) {
  Start(10, 20);
  manager->UpdatePassPoint(points[2]);
  EXPECT_EQ(manager->GetTargetPassPoint(), points[2]);
  EXPECT_EQ(manager->GetPrevPassPointTransform(), points[1]->transform());
  EXPECT_EQ(manager->currentSectionID, "b");
  manager->isWaitEnterUnit = true;
  manager->EnterNextUnit(points[0]);
  EXPECT_EQ(manager->GetTargetPassPoint(), points[0]);
  EXPECT_FALSE(manager->isWaitEnterUnit);
  // The player is now measured from the new target.
  At(0, 0, -30);
  Frame();
  EXPECT_FALSE(manager->isForcedRespawn);
}

TEST_F(CourseOutManagerTest, NothingIsJudgedBeforeTheRaceStartsOrWhileWarping) {
  auto* holder = GameObject::Create("PF_SingleRaceSceneManager");
  holder->SetActive(false);
  auto* race = holder->AddComponent<SingleRaceSceneManager>();
  manager->singleRaceSM = race;
  auto* move = player->AddComponent<MagicBroomMove>();
  Start(10, 20, false);
  At(40, 0, 0);
  Frames(1.0);
  EXPECT_FALSE(manager->isCourseOut);
  EXPECT_FALSE(manager->isNowRespawning);
  race->isRaceStart = true;
  move->isWarp = true;
  Frames(1.0);
  EXPECT_FALSE(manager->isCourseOut);
  move->isWarp = false;
  respawn->isRaceStart = true;
  Frame();
  EXPECT_TRUE(manager->isForcedRespawn);
}

TEST_F(CourseOutManagerTest, AForcedRespawnTheRespawnRefusesDoesNotStopJudging) {
  // The respawn takes no requests before its own race start.
  Start(10, 20, false);
  At(40, 0, 0);
  Frame();
  EXPECT_TRUE(manager->isForcedRespawn);
  EXPECT_FALSE(respawn->isRespawnProcess);
  EXPECT_FALSE(manager->isNowRespawning);
  At(0, 0, 0);
  Frame();
  EXPECT_FALSE(manager->isForcedRespawn) << "still judged";
}

TEST_F(CourseOutManagerTest, TheRaceEndStopsJudgingTheAlarmAndTheArrow) {
  auto* arrow = GameObject::Create(CourseOutUIManager::kObjectName)->AddComponent<CourseOutUIManager>();
  Start(10, 20);
  At(15, 0, 0);
  Frames(0.5);
  manager->RaceFinishAction();
  EXPECT_TRUE(manager->isFinishRace);
  EXPECT_TRUE(arrow->isRaceFinish);
  EXPECT_LT(AlarmVolume(), 0.0f) << "the loop is stopped";
  At(0, 0, 0);
  Frame();
  EXPECT_TRUE(manager->isCourseOut) << "no longer judged";
}

TEST_F(CourseOutManagerTest, TheAlarmCanBeStoppedAndPlayedAgain) {
  Start(10, 20);
  manager->StopAlart();
  EXPECT_TRUE(manager->isAlartPause);
  EXPECT_LT(AlarmVolume(), 0.0f) << "no source plays the loop";
  manager->RePlayAlart();
  EXPECT_FALSE(manager->isAlartPause);
  EXPECT_FLOAT_EQ(AlarmVolume(), 0.5f);
}

}  // namespace
