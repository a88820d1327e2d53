/*
 * Runs DecelerationDetection through whole respawns in a simulated flight scene and checks the
 * effect on the player, the guide broom, the voice, the icon and the course-out source. The fakes
 * sit on scene objects and record calls in counters and flags that the tests read afterwards.
 * Ready() must come before a request is expected to work, because it starts the scene, runs Init
 * and marks the race as started. A request then enters through PlayerRespawnFromOtherClass, and
 * RaceFrames or RaceSeconds steps time through the fade, the carry to the respawn point, the
 * landing and the wait for the head to be lowered.
 */
#include "flight/respawn/DecelerationDetection.h"

#include <gtest/gtest.h>

#include "flight/move/FlightSceneFixture.h"
#include "flight/respawn/GhostCourseOutListener.h"
#include "flight/respawn/RespawnPassPoint.h"
#include "flight/respawn/RestartPointSource.h"

using engine::Quaternion;
using engine::Vector3;
using flight_test::FakeVoice;

namespace {

class FakePassPoint : public engine::Component, public RespawnPassPoint {
 public:
  std::string type;
  engine::Ref<engine::Transform> edge;
  std::string SectionInfoType() const override { return type; }
  engine::Transform* PassPointTransform() const override { return transform(); }
  engine::Transform* LastEdgeToTransform() const override { return edge.get(); }
};

class FakeCourseOut : public engine::Component, public CourseOutRespawnSource {
 public:
  engine::Ref<engine::Transform> prev;
  FakePassPoint* target = nullptr;
  // Starts true so that a call of SetNowRespawning(false) leaves a trace: it ends false after a
  // single-player landing and stays true in the online test.
  bool nowRespawning = true;
  engine::Transform* GetPrevPassPointTransform() override { return prev.get(); }
  RespawnPassPoint* TargetPassPoint() override { return target; }
  void SetNowRespawning(bool r) override { nowRespawning = r; }
};

class FakeIcon : public engine::Component, public RespawnIconDisplay {
 public:
  // Counters instead of flags, so a repeated start or finish within one respawn would show up as
  // 2.
  int starts = 0, finishes = 0;
  void StartRespawning() override { ++starts; }
  void FinishRespawning() override { ++finishes; }
};

class FakeGhosts : public engine::Component, public GhostCourseOutListener {
 public:
  int starts = 0, ends = 0;
  void PlayerCourseOutStart() override { ++starts; }
  void PlayerCourseOutEnd() override { ++ends; }
};

class FakeRestartPoints : public engine::Component, public RestartPointSource {
 public:
  engine::Ref<engine::Transform> point;
  engine::Transform* GetRestartTransform() override { return point.get(); }
};

// Builds one pass-point layout shared by the tests. No test hands the fakes to the detector; it
// has to reach them itself once the scene runs.
class DecelerationDetectionTest : public flight_test::FlightSceneFixture {
 protected:
  void SetUp() override {
    FlightSceneFixture::SetUp();
    gm->currentMasterSceneType = ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP;
    detector = player->AddComponent<DecelerationDetection>();
    dummyBroom = engine::GameObject::Create("DummyBroom", rig->transform());
    dummyBroom->SetTag("Broom/DummyBroom");
    dummyBroom->transform()->SetLocalPosition({0, 0.8f, 0.4f});
    guide = engine::GameObject::Create("TranslucentBroom");
    guide->SetTag("Broom/TranslucentBroom");
    voice = engine::GameObject::Create("PF_InGameVoiceManager")->AddComponent<FakeVoice>();
    icon = engine::GameObject::Create("ShowItemUIService")->AddComponent<FakeIcon>();
    course = engine::GameObject::Create("CourseOutManager")->AddComponent<FakeCourseOut>();
    auto* prev = engine::GameObject::Create("PrevPassPoint");
    prev->transform()->SetPosition({100, 30, 200});
    // The yaw of 45 differs from the player's 10 in the course-out test, so the two can be told
    // apart after the carry.
    prev->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    course->prev = prev->transform();
    target = engine::GameObject::Create("TargetPassPoint")->AddComponent<FakePassPoint>();
    target->transform()->SetPosition({120, 30, 220});
    target->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* next = engine::GameObject::Create("NextPassPoint");
    next->transform()->SetPosition({140, 35, 240});
    target->edge = next->transform();
    course->target = target;
  }

  // The race scene's frame: the update list, then the flight model from the late list.
  void RaceFrames(int n) {
    // The order within a frame matters: engine frame first, then the detector, then the flight
    // model, which therefore sees any stop or move the detector made in the same frame.
    for (int i = 0; i < n; ++i) {
      RunFrames(1);
      detector->RaceSceneUpdate();
      if (raceStepsFlight) move->RaceSceneUpdate();
    }
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a quotient of 14.9999 gives 15
  // frames and not 14. This holds for non-negative times.
  void RaceSeconds(double s) { RaceFrames(static_cast<int>(s / kFrame + 0.5)); }
  // Clears isForcedStop last, so a test that later finds it true knows it was set after this
  // point.
  void Ready() {
    StartScene();
    detector->Init();
    detector->isRaceStart = true;
    status->isForcedStop = false;
  }

  bool raceStepsFlight = true;  // off where the flight model steps itself
  DecelerationDetection* detector = nullptr;
  engine::GameObject* dummyBroom = nullptr;
  engine::GameObject* guide = nullptr;
  FakeVoice* voice = nullptr;
  FakeIcon* icon = nullptr;
  FakeCourseOut* course = nullptr;
  FakePassPoint* target = nullptr;
};

}  // namespace

TEST_F(DecelerationDetectionTest, InitFindsTheBroomsAndHidesTheGuide) {
  StartScene();
  detector->Init();
  EXPECT_TRUE(detector->isInit);
  EXPECT_EQ(detector->dummyBroomTransform.get(), dummyBroom->transform());
  EXPECT_EQ(detector->translucentBroom.get(), guide);
  EXPECT_FALSE(guide->activeSelf());
  EXPECT_TRUE(detector->courseOutManager);
  EXPECT_TRUE(detector->showItemUIService);
  EXPECT_TRUE(detector->inGameVoiceManager);
}

// The first argument turns on the speed check; the tests that pass false set no speed at all. The
// limit is inclusive at 40. The rejected request goes first, since an accepted one would leave
// isManualRespawn set, and both results show at once without stepping a frame.
TEST_F(DecelerationDetectionTest, CollisionRespawnsAtFortyKilometresAnHourButNotThirtyNine) {
  Ready();
  status->speedPerHour = 39.0f;
  detector->PlayerRespawnFromOtherClass(true, nullptr);
  EXPECT_FALSE(detector->isManualRespawn);
  EXPECT_FALSE(detector->GetNowProcessing());
  status->speedPerHour = 40.0f;
  detector->PlayerRespawnFromOtherClass(true, nullptr);
  EXPECT_TRUE(detector->isManualRespawn);
  EXPECT_TRUE(detector->GetNowProcessing());
}

// Checks each condition alone: first the race has started without Init, then Init has run without
// a started race. Ready() would meet both, so the flags are set by hand.
TEST_F(DecelerationDetectionTest, RequestsBeforeInitOrTheRaceStartAreIgnored) {
  StartScene();
  detector->isRaceStart = true;
  detector->PlayerRespawnFromOtherClass(false, nullptr);
  EXPECT_FALSE(detector->isManualRespawn);
  detector->Init();
  detector->isRaceStart = false;
  detector->PlayerRespawnFromOtherClass(false, nullptr);
  EXPECT_FALSE(detector->isManualRespawn);
}

TEST_F(DecelerationDetectionTest, CourseOutPutsThePlayerAtThePreviousPassPointAndWaitsForTheHead) {
  Ready();
  player->transform()->SetRotation(Quaternion::Euler(0, 10, 0));
  // A decoy far from the course: the transform passed with the request must lose to the previous
  // pass point from the course-out source.
  auto* elsewhere = engine::GameObject::Create("Elsewhere");
  elsewhere->transform()->SetPosition({-500, 0, -500});
  detector->PlayerRespawnFromOtherClass(false, elsewhere->transform());
  RaceFrames(1);
  EXPECT_TRUE(status->isForcedStop);
  EXPECT_TRUE(detector->isFade);
  EXPECT_EQ(detector->respawnTransform.get(), course->prev.get());
  EXPECT_TRUE(guide->activeSelf());

  // The carry step after 0.25 s: at the previous pass point, facing as before.
  RaceSeconds(0.3);
  EXPECT_LT(Vector3::Distance(player->transform()->position(), {100, 30, 200}), 0.5f);
  EXPECT_NEAR(player->transform()->eulerAngles().y, 10.0f, 0.01f);
  EXPECT_EQ(icon->starts, 1);
  // The guide looks at the last of the target's next pass points.
  EXPECT_EQ(detector->translucentBroomDirPosition, Vector3(140, 35, 240));
  EXPECT_TRUE(detector->GetNowProcessing());

  // The landing step 0.3 s later.
  RaceSeconds(0.35);
  // 0.3 s + 0.35 s = 0.65 s have been stepped, past the landing at 0.25 s + 0.3 s = 0.55 s.
  EXPECT_FALSE(detector->GetNowProcessing());
  EXPECT_EQ(voice->Count("respawn"), 1);
  EXPECT_FALSE(course->nowRespawning);

  // The head stays up: stopped, with the hint every 3 s.
  RaceSeconds(6.5);
  EXPECT_TRUE(status->isForcedStop);
  // The landing ends GetNowProcessing, but isManualRespawn outlasts it until the head goes down.
  EXPECT_TRUE(detector->isManualRespawn);
  // 6.5 s holds two full 3 s intervals, hence two hints; a third would need 9 s.
  EXPECT_EQ(voice->Count("general:VOD_1PRace_TiltHead_Quib"), 2);
  EXPECT_LT(body->speed(), 0.01f);

  // Lowering the head releases the player on the next step and hides the guide.
  Crouch();
  RaceFrames(3);
  EXPECT_TRUE(detector->isSetBroom);
  EXPECT_FALSE(detector->isManualRespawn);
  EXPECT_FALSE(detector->isFade);
  EXPECT_FALSE(status->isForcedStop);
  EXPECT_FALSE(guide->activeSelf());
  EXPECT_EQ(icon->finishes, 1);
}

// The head is lowered before the request, so the wait for it cannot be what keeps the player
// stopped. The respawn completes and clears isManualRespawn, yet isForcedStop remains.
TEST_F(DecelerationDetectionTest, AfterTheRaceTheForcedStopStays) {
  Ready();
  detector->isRaceFinish = true;
  Crouch();
  detector->PlayerRespawnFromOtherClass(false, nullptr);
  RaceSeconds(1.0);
  EXPECT_FALSE(detector->isManualRespawn);
  EXPECT_TRUE(status->isForcedStop);
}

TEST_F(DecelerationDetectionTest, AtASectionEndTheGuideLooksAlongThePassPoint) {
  Ready();
  target->type = "end";
  detector->PlayerRespawnFromOtherClass(false, nullptr);
  RaceSeconds(0.3);
  // One unit ahead of the target's own position. The edge at (140, 35, 240) is still set, so a
  // match shows that the "end" type overrides it.
  Vector3 expected = Vector3(120, 30, 220) + target->transform()->forward();
  EXPECT_LT(Vector3::Distance(detector->translucentBroomDirPosition, expected), 1e-4f);
}

TEST_F(DecelerationDetectionTest, HuntStagesPauseTheGhostsOnceWhileTheRespawnRuns) {
  auto* ghosts = engine::GameObject::Create("GhostCore")->AddComponent<FakeGhosts>();
  Ready();
  detector->isHunt = true;
  detector->PlayerRespawnFromOtherClass(false, nullptr);
  RaceFrames(2);
  EXPECT_EQ(ghosts->starts, 1);
  // A second request while one runs restarts the head wait, not the fade.
  detector->PlayerRespawnFromOtherClass(false, nullptr);
  RaceSeconds(1.0);
  EXPECT_EQ(ghosts->starts, 1);
  // Crouch() is never called here, so the ghosts resume without waiting for the head to be
  // lowered.
  EXPECT_EQ(ghosts->ends, 1);
}

TEST_F(DecelerationDetectionTest, OnlineBattleUsesTheNearestRestartPointAndItsRotation) {
  gm->currentMasterSceneType = ISMS_SceneType::MS_MultiPlayer_Gameplay_en_US;
  // The flight model steps itself in this scene type, so stepping it from RaceFrames too would
  // advance it twice per frame.
  raceStepsFlight = false;
  auto* points = engine::GameObject::Create("MultiPlayerMapManager")->AddComponent<FakeRestartPoints>();
  auto* restart = engine::GameObject::Create("Restart");
  restart->transform()->SetPosition({7, 8, 9});
  restart->transform()->SetRotation(Quaternion::Euler(0, 135, 0));
  points->point = restart->transform();
  Ready();
  detector->PlayerRespawnFromOtherClass(false, nullptr);
  RaceSeconds(0.7);
  // The course-out source still offers (100, 30, 200), so arriving here shows that the restart
  // point is used instead.
  EXPECT_LT(Vector3::Distance(player->transform()->position(), {7, 8, 9}), 0.5f);
  // Unlike the single-player course-out, which keeps the player's heading, the restart point's yaw
  // is taken over.
  EXPECT_NEAR(player->transform()->eulerAngles().y, 135.0f, 0.01f);
  // Not the single-player scene: no respawn voice, the course-out flag untouched.
  EXPECT_EQ(voice->Count("respawn"), 0);
  EXPECT_TRUE(course->nowRespawning);
}
