#include "flight/move/MagicBroomMove.h"

#include <gtest/gtest.h>

#include "core/masterdata/ItemLot.h"
#include "engine/Log.h"
#include "flight/move/FlightSceneFixture.h"

using engine::Quaternion;
using engine::Vector3;
using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;
using flight_test::FakeRaceScene;
using flight_test::FakeStartManager;
using flight_test::FakeVoice;
using Mode = MagicBroomMove::MOVEMENT_MODE;

namespace {

class MagicBroomMoveTest : public flight_test::FlightSceneFixture {
 protected:
  // ACCELE: crouch and fly until full speed.
  void FlyToFullSpeed() {
    StartScene();
    Crouch();
    RunSeconds(kAcceleration + 2.5);
  }
  // POINT and HEAD_TO_HAND: wait for the broom position, then fly with the grip held.
  void SetBroomPositionAndFly(Mode mode) {
    move->MagicBroomMovementMode = mode;
    StartScene();
    BroomGrip(true);
    ASSERT_TRUE(RunUntil([&] { return move->isBroomPositionSet; }, 72 * 6));
    RunSeconds(kAcceleration + 2.5);
  }
};

}  // namespace

TEST_F(MagicBroomMoveTest, AcceleStaysAtRestUntilTheHeadIsLoweredAndJudgesTheStartDashOnce) {
  auto* starter = engine::GameObject::Create("PF_SingleRaceStartManager")->AddComponent<FakeStartManager>();
  starter->answer = false;
  StartScene();
  RunSeconds(1.0);
  EXPECT_EQ(body->speed(), 0.0f);
  EXPECT_EQ(move->moveVector, Vector3::zero());
  EXPECT_FALSE(move->isStartDashJug);
  EXPECT_EQ(starter->calls, 0);

  Crouch();
  RunSeconds(1.0);
  EXPECT_GT(body->speed(), 1.0f);
  EXPECT_TRUE(move->isStartDashJug);
  EXPECT_EQ(starter->calls, 1);
  // Standing again does not stop the flight once it has speed, and no second judgement.
  StandUp();
  RunSeconds(1.0);
  EXPECT_GT(move->speedCoef, 0.0f);
  EXPECT_EQ(starter->calls, 1);
  // The rig travels with the body.
  EXPECT_LT(Vector3::Distance(rig->transform()->position(), player->transform()->position()), 1e-4f);
}

TEST_F(MagicBroomMoveTest, TimeFactorReachesOneAfterTheAccelerationTime) {
  StartScene();
  Crouch();
  ASSERT_TRUE(RunUntil([&] { return move->speedCoef > 0.0f; }, 72));
  int frames = 0;
  while (move->speedCoef < 1.0f && frames < 72 * 10) {
    RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(move->speedCoef, 1.0f);
  EXPECT_NEAR(frames * kFrame, kAcceleration, 3 * kFrame);
  // The servo brings the body to the full-speed move vector.
  RunSeconds(2.0);
  EXPECT_NEAR(body->speed(), kSpeed, 0.5f);
  EXPECT_NEAR(move->speedPerHour, kSpeed * 3.6f, 3.0f);
  EXPECT_NEAR(move->moveVector.magnitude(), kSpeed, 1e-3f);

  move->DashInit();
  EXPECT_EQ(move->speedCoef, 0.5f);
  EXPECT_FLOAT_EQ(move->accelerationTimeCnter, kAcceleration / 2);
}

TEST_F(MagicBroomMoveTest, GrantedStartDashAppliesTheStartDashToThePlayerAndHalfSpeed) {
  auto* starter = engine::GameObject::Create("PF_SingleRaceStartManager")->AddComponent<FakeStartManager>();
  auto* deal = engine::GameObject::Create("PF_DealMagicEffectManager")->AddComponent<DealMagicEffectManager>();
  StartScene();
  deal->Init(false);
  Crouch();
  ASSERT_TRUE(RunUntil([&] { return move->isStartDashJug; }, 72));
  EXPECT_EQ(starter->calls, 1);
  ASSERT_EQ(fsm->flightStatusConditions[0].Count(), 1);
  const BuffStatus* row = deal->buffDictionary.at(static_cast<int>(ItemLot::ITEM::START_DASH));
  EXPECT_FLOAT_EQ(fsm->conditionCoefMaxSpeed[0], kSpeed * row->maxSpeed);
  // DashInit ran with the start dash's shorter acceleration time.
  EXPECT_EQ(move->speedCoef, 0.5f);
  EXPECT_FLOAT_EQ(move->accelerationTimeCnter, kAcceleration / row->acceleration / 2);
}

TEST_F(MagicBroomMoveTest, DistanceFactorFollowsTheHeadToHandDistance) {
  move->ACCELERATION_MODE = MagicBroomMove::ACCELERATION::DISTANCE;
  move->defaultDistance = 0.5f;
  StartScene();
  Crouch();
  // Squared distance 0.16 + 0.09 = 0.25: half the full-range distance.
  SetHand(VRHand::Left, {0.0f, 0.6f, 0.3f}, {0, 0, 0});
  RunFrames(3);
  EXPECT_NEAR(move->conpareDistanceHand_Head, 0.25f, 1e-4f);
  EXPECT_NEAR(move->speedCoef, 0.5f, 1e-4f);
  EXPECT_NEAR(move->moveVector.magnitude(), kSpeed * 0.5f, 1e-3f);
  // Beyond the full-range distance the factor is negative and there is no move vector.
  SetHand(VRHand::Left, {0.0f, 0.0f, 0.3f}, {0, 0, 0});
  RunFrames(3);
  EXPECT_LT(move->speedCoef, 0.0f);
  EXPECT_EQ(move->moveVector, Vector3::zero());
}

TEST_F(MagicBroomMoveTest, BrakingInAcceleStopsTheBodyAndZeroesTheCounter) {
  FlyToFullSpeed();
  ASSERT_NEAR(body->speed(), kSpeed, 1.0f);
  BroomTrigger(true);
  RunSeconds(0.5);
  EXPECT_LT(body->speed(), kSpeed * 0.5f);
  ASSERT_TRUE(RunUntil([&] { return body->speed() < 1.0f; }, 72 * 10));
  RunSeconds(1.0);
  EXPECT_LT(body->speed(), 0.01f);
  EXPECT_EQ(move->accelerationTimeCnter, 0.0f);
  EXPECT_EQ(move->moveVector, Vector3::zero());
  // The factor keeps its value while braking; from a full stop the counter is 0, so letting
  // go needs the head lowered again, as at the start.
  EXPECT_GT(move->speedCoef, 0.0f);
  StandUp();
  BroomTrigger(false);
  RunSeconds(1.0);
  EXPECT_LT(body->speed(), 0.01f);
  Crouch();
  RunSeconds(1.0);
  EXPECT_GT(body->speed(), 1.0f);
}

TEST_F(MagicBroomMoveTest, ForcedStopBringsTheBodyToRestInEveryMode) {
  for (Mode mode : {Mode::ACCELE, Mode::POINT, Mode::HEAD_TO_HAND}) {
    SCOPED_TRACE(engine::EnumName(mode));
    TearDown();
    SetUp();
    if (mode == Mode::ACCELE) FlyToFullSpeed();
    else SetBroomPositionAndFly(mode);
    ASSERT_GT(body->speed(), kSpeed * 0.9f);
    status->isForcedStop = true;
    RunSeconds(1.0);
    EXPECT_LT(body->speed(), 0.01f);
    EXPECT_EQ(move->accelerationTimeCnter, 0.0f);
  }
}

TEST_F(MagicBroomMoveTest, PointAndHeadToHandWaitForTheBroomPositionAndBrakeWithTheTrigger) {
  move->MagicBroomMovementMode = Mode::POINT;
  StartScene();
  BroomGrip(true);
  RunSeconds(4.0);
  EXPECT_FALSE(move->isBroomPositionSet);
  EXPECT_EQ(body->speed(), 0.0f);
  ASSERT_TRUE(RunUntil([&] { return move->isBroomPositionSet; }, 72 * 2));
  // 2 s of charge and 2.5 s of broom wait.
  EXPECT_NEAR(engine::Time::time(), 4.5f, 0.1f);
  RunSeconds(kAcceleration + 2.0);
  EXPECT_GT(body->speed(), kSpeed * 0.9f);
  BroomTrigger(true);
  RunSeconds(3.0);
  EXPECT_LT(body->speed(), 0.5f);
}

TEST_F(MagicBroomMoveTest, TurningFollowsTheBroomHandInAcceleAndPoint) {
  for (Mode mode : {Mode::ACCELE, Mode::POINT}) {
    SCOPED_TRACE(engine::EnumName(mode));
    TearDown();
    SetUp();
    if (mode == Mode::ACCELE) FlyToFullSpeed();
    else SetBroomPositionAndFly(mode);
    bool sawRight = false;
    AimBroomHand(30.0f);
    for (int i = 0; i < 72 * 2; ++i) {
      RunFrames(1);
      sawRight |= move->movingStateHorizontal == MagicBroomMove::MovingStateHorizontal::TURNING_RIGHT;
    }
    EXPECT_TRUE(sawRight);
    EXPECT_NEAR(Yaw(body->velocity), 30.0f, 1.0f);
    EXPECT_EQ(move->movingStateHorizontal, MagicBroomMove::MovingStateHorizontal::STRAIGHT);
    bool sawLeft = false;
    AimBroomHand(-20.0f);
    for (int i = 0; i < 72 * 2; ++i) {
      RunFrames(1);
      sawLeft |= move->movingStateHorizontal == MagicBroomMove::MovingStateHorizontal::TURNING_LEFT;
    }
    EXPECT_TRUE(sawLeft);
    EXPECT_NEAR(Yaw(body->velocity), -20.0f, 1.0f);
    EXPECT_LT(move->leftAndRightRotationAnimationLevel, 0.0f);
  }
}

TEST_F(MagicBroomMoveTest, HeadToHandRollsThePlayerByTheRollMode) {
  struct Case {
    MagicBroomMove::RollMode roll;
    Vector3 handEuler;
    float yawPerStep;
  } cases[] = {
      // The broom's local yaw: 20 of 40 degrees full scale, 2 degrees per step at full input.
      {MagicBroomMove::RollMode::ControllerRotation_Y, {0, 20, 0}, 2.0f * 20 / 40},
      // The hand's roll, mirrored.
      {MagicBroomMove::RollMode::ControllerRotation_Z, {0, 0, 20}, -2.0f * 20 / 40},
  };
  for (auto c : cases) {
    SCOPED_TRACE(engine::EnumName(c.roll));
    TearDown();
    SetUp();
    move->rollMode = c.roll;
    move->defaultYawCoef = 2.0f;
    move->ControllerRotation_Y_Sensitivity.min = 5;
    move->ControllerRotation_Y_Sensitivity.max = 40;
    move->ControllerRotation_Z_Sensitivity.min = 5;
    move->ControllerRotation_Z_Sensitivity.max = 40;
    SetBroomPositionAndFly(Mode::HEAD_TO_HAND);
    auto yaw = [&] { return player->transform()->eulerAngles().y; };
    SetHand(VRHand::Left, {-0.2f, 1.1f, 0.4f}, c.handEuler);
    RunFrames(2);  // the pose reaches the hand
    const float start = yaw();
    RunFrames(36);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(start, yaw()), 36 * c.yawPerStep, 1.0f);
    EXPECT_NEAR(move->rotationSensitivityPoint, 20.0f, 0.5f);
    EXPECT_TRUE(move->turningSensitivity.max == 40.0f);
  }
}

TEST_F(MagicBroomMoveTest, TwistModeLeavesTheBodyUnpowered) {
  move->MagicBroomMovementMode = Mode::TWIST;
  StartScene();
  Crouch();
  BroomGrip(true);
  RunSeconds(6.0);
  EXPECT_EQ(body->speed(), 0.0f);
  EXPECT_EQ(move->moveVector, Vector3::zero());
}

TEST_F(MagicBroomMoveTest, SuddenSlowDownResetsTheCounterToTheNewSpeed) {
  FlyToFullSpeed();
  ASSERT_EQ(move->speedCoef, 1.0f);
  body->velocity = body->velocity * 0.5f;
  RunFrames(1);
  // The counter matches half speed (2 of 4 s); the factor follows.
  EXPECT_NEAR(move->speedCoef, 0.5f, 0.02f);
  EXPECT_NEAR(move->accelerationTimeCnter, kAcceleration / 2, 0.05f);
}

TEST_F(MagicBroomMoveTest, CourseOutSlowDownCapsTheFactor) {
  FlyToFullSpeed();
  move->isSlowDownByCourceOut = true;
  float highest = 0;
  for (int i = 0; i < 72 * 3; ++i) {
    RunFrames(1);
    highest = std::max(highest, move->speedCoef);
  }
  EXPECT_LE(highest, 0.3f);
  EXPECT_NEAR(body->speed(), kSpeed * 0.3f, 1.0f);
  move->isSlowDownByCourceOut = false;
  RunSeconds(4.0);
  EXPECT_EQ(move->speedCoef, 1.0f);
}

TEST_F(MagicBroomMoveTest, FullSpeedVibratesTheBroomHandAt102) {
  FlyToFullSpeed();
  EXPECT_NEAR(VRRuntime::ControllerVibration(VRHand::Left).amplitude, 102.0f / 255.0f, 1e-4f);
  EXPECT_EQ(VRRuntime::ControllerVibration(VRHand::Right).amplitude, 0.0f);
}

TEST_F(MagicBroomMoveTest, HeadTiltReminderEveryFiveSecondsUntilTheJudgement) {
  auto* voice = engine::GameObject::Create("PF_InGameVoiceManager")->AddComponent<FakeVoice>();
  StartScene();
  RunSeconds(11.0);
  EXPECT_EQ(voice->Count("general:VOD_1PRace_TiltHead_Quib"), 2);
  Crouch();
  RunSeconds(11.0);
  EXPECT_EQ(voice->Count("general:VOD_1PRace_TiltHead_Quib"), 2);
}

TEST_F(MagicBroomMoveTest, FreeFlightHoldsThePlayerAndSkipsTheReminder) {
  gm->currentMasterSceneType = ISMS_SceneType::MS_NetTestInGame_en_US;
  auto* voice = engine::GameObject::Create("PF_InGameVoiceManager")->AddComponent<FakeVoice>();
  StartScene();
  EXPECT_TRUE(move->isFreeFlight);
  EXPECT_TRUE(status->isForcedStop);
  status->isForcedStop = false;
  RunSeconds(11.0);
  EXPECT_TRUE(voice->lines.empty());
}

TEST_F(MagicBroomMoveTest, WarpCarriesTheSpeedThroughTheExitWithTheYawCorrection) {
  auto* race = engine::GameObject::Create("RaceScene")->AddComponent<FakeRaceScene>();
  auto* exit = engine::GameObject::Create("WarpExit");
  exit->transform()->SetPosition({500, 20, 300});
  exit->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  move->needCorrectionAngle = 30;
  move->correctionANgleLimit = 10;
  FlyToFullSpeed();
  AimBroomHand(5.0f);
  RunSeconds(1.0);
  const float entrySpeed = body->speed();
  ASSERT_GT(entrySpeed, kSpeed * 0.9f);

  move->WarpInSingleRace_HighSpeed(exit);
  EXPECT_TRUE(move->isWarp);
  ASSERT_TRUE(RunUntil([&] { return !move->isWarp; }, 72));
  EXPECT_EQ(race->endWarps, 1);
  // At the exit, with the entry speed along the exit's forward.
  EXPECT_LT(Vector3::Distance(player->transform()->position(), {500, 20, 300}), entrySpeed * 3 * kFrame);
  EXPECT_NEAR(body->speed(), entrySpeed, entrySpeed * 0.05f);
  EXPECT_NEAR(Yaw(body->velocity), 90.0f, 1.0f);
  // The broom pointed 5 degrees off the player: the player turns so the broom points along
  // the exit, and the warped total grows by the new yaw.
  EXPECT_NEAR(player->transform()->eulerAngles().y, 85.0f, 1.0f);
  EXPECT_NEAR(move->totalWarpedAngle, 85.0f, 1.0f);
  EXPECT_TRUE(log.ContainsSubstring("warp yaw"));
  // Flying on keeps the speed.
  RunSeconds(1.0);
  EXPECT_GT(body->speed(), entrySpeed * 0.9f);
}

TEST_F(MagicBroomMoveTest, SpeedFactorAfterTheWarpIsCounterOverAccelerationTime) {
  auto* exit = engine::GameObject::Create("WarpExit");
  StartScene();
  Crouch();
  RunSeconds(2.0);  // half way to full speed
  move->WarpInSingleRace_HighSpeed(exit);
  // Watch the end of the warp: the factor is then set from the counter.
  float counterAtEnd = -1, factorAtEnd = -1;
  for (int i = 0; i < 72 && counterAtEnd < 0; ++i) {
    RunFrames(1);
    if (!move->isWarp) {
      counterAtEnd = move->accelerationTimeCnter;
      factorAtEnd = move->speedCoef;
    }
  }
  ASSERT_GE(counterAtEnd, 0.0f);
  // The step after the end recomputed the factor once more from its counter.
  EXPECT_NEAR(factorAtEnd, counterAtEnd / kAcceleration, 2 * kFrame / kAcceleration);
}

TEST_F(MagicBroomMoveTest, ApplicationPauseStopsTheFlightAndTheRaceClock) {
  FlyToFullSpeed();
  move->isRaceStart = true;
  engine::Engine::SetApplicationPaused(true);
  EXPECT_TRUE(log.Contains("Pause: True"));
  EXPECT_TRUE(log.Contains("Stop Pause"));
  EXPECT_TRUE(move->isPause);
  EXPECT_EQ(body->speed(), 0.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine::Engine::SetApplicationPaused(false);
  EXPECT_FALSE(move->isPause);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  engine::Engine::SetApplicationFocus(false);
  EXPECT_TRUE(log.Contains("Focus: False"));
  EXPECT_TRUE(log.Contains("Stop Focus false"));
  engine::Engine::SetApplicationFocus(true);
  EXPECT_TRUE(log.Contains("Stop Focus true"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MagicBroomMoveTest, SingleRacesLeaveThePauseToTheRaceScene) {
  FlyToFullSpeed();
  move->isSingleRace = true;
  move->isRaceStart = true;
  engine::Engine::SetApplicationPaused(true);
  EXPECT_TRUE(log.Contains("Pause: True"));
  EXPECT_FALSE(move->isPause);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  engine::Engine::SetApplicationPaused(false);
}

TEST_F(MagicBroomMoveTest, HeadsetRemovalPausesAndHandlersEndWithTheComponent) {
  FlyToFullSpeed();
  VRRuntime::SetHMDMounted(false);
  EXPECT_TRUE(move->isPause);
  RunSeconds(1.0);
  EXPECT_LT(body->speed(), 0.01f);
  VRRuntime::SetHMDMounted(true);
  EXPECT_FALSE(move->isPause);

  engine::Object::Destroy(move);
  RunFrames(1);
  // Nothing acts on the ended component.
  VRRuntime::SetHMDMounted(false);
  VRRuntime::SetInputFocus(false);
  VRRuntime::SetInputFocus(true);
  VRRuntime::SetHMDMounted(true);
  RunFrames(1);
}

TEST_F(MagicBroomMoveTest, ZeroFrameTimeKeepsTheDisplayedSpeed) {
  FlyToFullSpeed();
  const float kmh = move->speedPerHour;
  engine::Time::SetTimeScale(0.0f);
  RunFrames(3);
  EXPECT_FLOAT_EQ(move->speedPerHour, kmh);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(MagicBroomMoveTest, InTheSinglePlayerSceneOnlyTheRaceSceneSteps) {
  gm->currentMasterSceneType = ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP;
  StartScene();
  Crouch();
  RunSeconds(1.0);
  EXPECT_EQ(body->speed(), 0.0f);
  EXPECT_EQ(move->speedCoef, 0.0f);
  // The race's late list steps it.
  for (int i = 0; i < 72; ++i) {
    RunFrames(1);
    move->RaceSceneUpdate();
  }
  EXPECT_GT(body->speed(), 1.0f);
  // The pause step only moves the rig.
  rig->transform()->SetPosition({9, 9, 9});
  const float counter = move->accelerationTimeCnter;
  move->RaceSceneUpdateAtPause();
  EXPECT_EQ(rig->transform()->position(), player->transform()->position());
  EXPECT_EQ(move->accelerationTimeCnter, counter);
}

TEST_F(MagicBroomMoveTest, ReEnablingTheComponentStillStepsOncePerFrame) {
  StartScene();
  Crouch();
  RunSeconds(1.0);
  move->SetEnabled(false);
  RunFrames(2);
  move->SetEnabled(true);
  RunFrames(2);
  const float before = move->accelerationTimeCnter;
  RunFrames(10);
  EXPECT_NEAR(move->accelerationTimeCnter - before, 10 * kFrame, 1e-4f);
}
