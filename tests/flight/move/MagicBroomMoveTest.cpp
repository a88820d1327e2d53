#include "flight/move/MagicBroomMove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "core/audio/AudioContainer.h"
#include "core/audio/AudioManager.h"
#include "core/masterdata/ItemLot.h"
#include "core/util/FloatRange.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/input/Keyboard.h"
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
  // An audio manager that keeps the effects asked of it (it never wakes, so nothing plays
  // them away), with the in-game clips as the master scene's container.
  void ListenForSounds() {
    auto* holder = engine::GameObject::Create("AudioManager");
    holder->SetActive(false);
    audio = holder->AddComponent<AudioManager>();
    audio->masterSceneAudioContainer = AudioContainer::Load("Audio/MS_InGame_AC_en_US");
    ASSERT_NE(audio->masterSceneAudioContainer, nullptr);
    GameInstance::SetForTest(audio);
  }
  int BrakeSounds() const {
    const int brake = audio->masterSceneAudioContainer->GetAudioClipID(MagicBroomMove::kBrakeSound);
    int n = 0;
    for (const auto& r : audio->seQueue) n += r.containerType == AudioContainerType::MasterScene && r.id == brake;
    return n;
  }
  AudioManager* audio = nullptr;
};

}  // namespace

TEST_F(MagicBroomMoveTest, HeadToHandBrakesByRunningTheCounterDown) {
  SetBroomPositionAndFly(Mode::HEAD_TO_HAND);
  ASSERT_GT(body->speed(), kSpeed * 0.9f);
  // Each braking step: the counter follows the slower body (as after any slow-down), then
  // drops by the frame time, never below zero; the factor takes the counter's value; the
  // move vector stays zero, so the steering force brakes the body.
  auto brakeSteps = [&](int frames) {
    float counter = move->accelerationTimeCnter;
    float speed = move->nowSpeed;
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      const bool slower = move->nowSpeed < speed - 0.01f;
      const float expected = std::max(0.0f, (slower ? kAcceleration * move->nowSpeed / kSpeed : counter) -
                                                static_cast<float>(kFrame));
      EXPECT_NEAR(move->accelerationTimeCnter, expected, 1e-3f) << "frame " << i;
      EXPECT_FLOAT_EQ(move->speedCoef, move->accelerationTimeCnter) << "frame " << i;
      EXPECT_EQ(move->moveVector, Vector3::zero()) << "frame " << i;
      counter = move->accelerationTimeCnter;
      speed = move->nowSpeed;
    }
  };
  BroomTrigger(true);
  brakeSteps(72 * 3);
  EXPECT_EQ(move->accelerationTimeCnter, 0.0f);
  EXPECT_LT(body->speed(), 0.5f);
  // Letting the grip go brakes too; with the grip held and the trigger released it flies on.
  BroomTrigger(false);
  RunSeconds(2.0);
  ASSERT_GT(body->speed(), 5.0f);
  BroomGrip(false);
  brakeSteps(72);
  EXPECT_LT(body->speed(), 5.0f);
}

TEST_F(MagicBroomMoveTest, APointDashKeepsItsSpeedForItsTimeThenDecaysToTheMaximum) {
  SetBroomPositionAndFly(Mode::POINT);
  move->moveSpeedConf = 0.0f;  // no steering force: only the dash moves the speed
  move->maxSpeed = 45.0f;
  body->velocity = body->velocity.normalized() * 60.0f;
  move->isDash = true;
  move->dashTimeCnt = 0.0f;
  RunFrames(1);
  // Within the dash time the speed is left alone and the dash counter runs.
  RunSeconds(move->dashTimer - 0.1);
  EXPECT_TRUE(move->isDash);
  EXPECT_NEAR(body->speed(), 60.0f, 0.01f);
  EXPECT_NEAR(move->dashTimeCnt, move->dashTimer - 0.1f + kFrame, 2 * kFrame);
  // Then 1 % less each step until the maximum, and the dash ends.
  ASSERT_TRUE(RunUntil([&] { return body->speed() < 59.5f; }, 72));
  const float first = body->speed();
  RunFrames(1);
  EXPECT_NEAR(body->speed(), first * 0.99f, 0.01f);
  const int steps = static_cast<int>(std::ceil(std::log(45.0f / 60.0f) / std::log(0.99f)));
  ASSERT_TRUE(RunUntil([&] { return !move->isDash; }, steps + 5));
  EXPECT_LE(body->speed(), 45.0f);
  EXPECT_GT(body->speed(), 45.0f * 0.98f);
  EXPECT_EQ(move->dashTimeCnt, 0.0f);
  // A star dash leaves the body unpowered in POINT mode, steering or not.
  move->moveSpeedConf = 3.0f;
  move->isStarDash = true;
  body->velocity = body->velocity.normalized() * 20.0f;
  RunSeconds(1.0);
  EXPECT_NEAR(body->speed(), 20.0f, 0.01f);
}

TEST_F(MagicBroomMoveTest, BrakeSoundsPlayOncePerBrakeAfterTheRaceHasStarted) {
  struct Case {
    Mode mode;
    bool raceStarted;
    int sounds;
  };
  const Case cases[] = {
      {Mode::ACCELE, true, 1}, {Mode::ACCELE, false, 0},      {Mode::POINT, true, 1},
      {Mode::POINT, false, 0}, {Mode::HEAD_TO_HAND, true, 1}, {Mode::HEAD_TO_HAND, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.mode) + (c.raceStarted ? " racing" : " before the race"));
    TearDown();
    SetUp();
    ListenForSounds();
    if (c.mode == Mode::ACCELE) FlyToFullSpeed();
    else SetBroomPositionAndFly(c.mode);
    move->isRaceStart = c.raceStarted;
    ASSERT_EQ(BrakeSounds(), 0);
    // One brake held for a second: one sound, not one a frame.
    BroomTrigger(true);
    RunSeconds(1.0);
    EXPECT_EQ(BrakeSounds(), c.sounds);
    EXPECT_FLOAT_EQ(audio->seQueue.empty() ? 0.5f : audio->seQueue.back().volume, 0.5f);
    // A second brake, after flying again, plays again.
    BroomTrigger(false);
    if (c.mode == Mode::ACCELE) Crouch();
    RunSeconds(2.0);
    ASSERT_GT(body->speed(), 5.0f);
    BroomTrigger(true);
    RunSeconds(0.5);
    EXPECT_EQ(BrakeSounds(), 2 * c.sounds);
  }
}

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

TEST_F(MagicBroomMoveTest, TurningFollowsTheBroomHandInAcceleAndPointWithEitherBroomBehaviour) {
  using Behaviour = MagicBroomMove::BroomBehavior;
  EXPECT_EQ(engine::GameObject::Create("Fresh")->AddComponent<MagicBroomMove>()->broomBehavior,
            Behaviour::NonDominantFollow)
      << "the default of a scene that sets none";
  for (auto [mode, behaviour] : {std::pair{Mode::ACCELE, Behaviour::NonDominantFollow},
                                 std::pair{Mode::POINT, Behaviour::NonDominantFollow},
                                 std::pair{Mode::ACCELE, Behaviour::PointFromHeadToHand},
                                 std::pair{Mode::POINT, Behaviour::PointFromHeadToHand}}) {
    SCOPED_TRACE(engine::EnumName(mode) + " " + engine::EnumName(behaviour));
    TearDown();
    SetUp();
    move->broomBehavior = behaviour;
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

    // A rolled hand: the broom held in it rolls along, the one pointed by it stays level;
    // neither changes the course.
    AimBroomHand(-20.0f, 0.0f, 25.0f);
    RunSeconds(1.0);
    const float roll = engine::Mathf::DeltaAngle(0.0f, broom->transform()->eulerAngles().z);
    EXPECT_NEAR(roll, behaviour == Behaviour::NonDominantFollow ? 25.0f : 0.0f, 0.5f);
    EXPECT_NEAR(Yaw(body->velocity), -20.0f, 1.0f);
  }
}

TEST_F(MagicBroomMoveTest, HeadToHandRollsThePlayerByTheRollMode) {
  using Roll = MagicBroomMove::RollMode;
  struct Case {
    Roll roll;
    Vector3 handPosition;  // the head is at x 0, so the hand's x is its sideways offset
    Vector3 handEuler;
    float headRoll;
    float p;          // the roll input the step reads
    float rangeMax;   // the full scale of its range
    float yawPerStep;
  } cases[] = {
      // The broom's local yaw: 20 of 40 degrees full scale, 2 degrees per step at full input.
      {Roll::ControllerRotation_Y, {-0.2f, 1.1f, 0.4f}, {0, 20, 0}, 0, 20, 40, 2.0f * 20 / 40},
      // The hand's roll, mirrored.
      {Roll::ControllerRotation_Z, {-0.2f, 1.1f, 0.4f}, {0, 0, 20}, 0, 20, 40, -2.0f * 20 / 40},
      // The hand's sideways offset from the head: 0.1 of 0.25.
      {Roll::ControllerPosition, {0.1f, 1.1f, 0.4f}, {0, 0, 0}, 0, 0.1f, 0.25f, 2.0f * 0.1f / 0.25f},
      {Roll::ControllerPosition, {-0.05f, 1.1f, 0.4f}, {0, 0, 0}, 0, -0.05f, 0.25f, 2.0f * -0.05f / 0.25f},
      // The offset counts only with the head leaning against it.
      {Roll::ControllerPositon_and_HeadRotation_Z, {0.1f, 1.1f, 0.4f}, {0, 0, 0}, -10, 0.1f, 0.25f, 2.0f * 0.1f / 0.25f},
      {Roll::ControllerPositon_and_HeadRotation_Z, {0.1f, 1.1f, 0.4f}, {0, 0, 0}, 0, 0.1f, 0.25f, 0.0f},
      // Hand and head weighed: 0.4 x 0.7 - 0.3 x 10 / 25.
      {Roll::moreControllerPositon_and_HeadRotation_Z, {0.1f, 1.1f, 0.4f}, {0, 0, 0}, 10, 0.1f, 0.25f,
       2.0f * (0.1f / 0.25f * 0.7f - 0.3f * 10 / 25)},
      // The offset is clamped to the full scale first.
      {Roll::moreControllerPositon_and_HeadRotation_Z, {0.5f, 1.1f, 0.4f}, {0, 0, 0}, 10, 0.25f, 0.25f,
       2.0f * (1.0f * 0.7f - 0.3f * 10 / 25)},
  };
  for (auto c : cases) {
    SCOPED_TRACE(engine::EnumName(c.roll) + " at " + std::to_string(c.handPosition.x) + ", head " +
                 std::to_string(c.headRoll));
    TearDown();
    SetUp();
    move->rollMode = c.roll;
    move->defaultYawCoef = 2.0f;
    move->ControllerRotation_Y_Sensitivity.min = 5;
    move->ControllerRotation_Y_Sensitivity.max = 40;
    move->ControllerRotation_Z_Sensitivity.min = 5;
    move->ControllerRotation_Z_Sensitivity.max = 40;
    for (FloatRange* r : {&move->ControllerPosition_Sensitivity, &move->ControllerPositon_and_HeadRotation_Z_Sensitivity}) {
      r->min = 0.03f;
      r->max = 0.25f;
    }
    move->HeadRotation_z_Senditivity.min = 4;
    move->HeadRotation_z_Senditivity.max = 25;
    move->controllerRollCoef = 0.7f;
    move->headRollCoef = 0.3f;
    SetBroomPositionAndFly(Mode::HEAD_TO_HAND);
    auto yaw = [&] { return player->transform()->eulerAngles().y; };
    SetHand(VRHand::Left, c.handPosition, c.handEuler);
    VRRuntime::SetHeadPose({0, 1.5f, 0}, Quaternion::Euler(0, 0, c.headRoll));
    RunFrames(2);  // the poses reach the anchors
    const float start = yaw();
    RunFrames(36);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(start, yaw()), 36 * c.yawPerStep, 0.5f);
    EXPECT_NEAR(move->rotationSensitivityPoint, c.p, std::fabs(c.p) * 0.02f + 1e-3f);
    EXPECT_FLOAT_EQ(move->turningSensitivity.max, c.rangeMax);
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

// Debug builds fly a free-flight player by the keys, one unit per second along its own axes.
TEST_F(MagicBroomMoveTest, FreeFlightDebugKeysMoveThePlayerAlongItsAxes) {
  gm->currentMasterSceneType = ISMS_SceneType::MS_NetTestInGame_ja_JP;
  player->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // forward is world +x
  StartScene();
  struct Case {
    engine::KeyCode key;
    Vector3 direction;
  };
  const Case cases[] = {{engine::KeyCode::W, {1, 0, 0}},  {engine::KeyCode::S, {-1, 0, 0}},
                        {engine::KeyCode::D, {0, 0, -1}}, {engine::KeyCode::A, {0, 0, 1}},
                        {engine::KeyCode::E, {0, 1, 0}},  {engine::KeyCode::Q, {0, -1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::Keyboard::KeyName(c.key));
    const Vector3 before = player->transform()->position();
    engine::Keyboard::Press(c.key);
    RunSeconds(1.0);
    engine::Keyboard::Release(c.key);
    RunFrames(1);
    const Vector3 moved = player->transform()->position() - before;
    EXPECT_NEAR(moved.x, c.direction.x, 0.05f);
    EXPECT_NEAR(moved.y, c.direction.y, 0.05f);
    EXPECT_NEAR(moved.z, c.direction.z, 0.05f);
  }

  // Not in a release build, nor outside free flight.
  const Vector3 before = player->transform()->position();
  engine::Application::SetDebugBuild(false);
  engine::Keyboard::Press(engine::KeyCode::W);
  RunSeconds(0.5);
  engine::Application::SetDebugBuild(true);
  move->isFreeFlight = false;
  RunSeconds(0.5);
  engine::Keyboard::Release(engine::KeyCode::W);
  EXPECT_NEAR(Vector3::Distance(player->transform()->position(), before), 0.0f, 1e-3f);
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
  // After the finish the step leaves the factor as it is, so only the warp's end can set it.
  move->isRaceFinish = true;
  RunFrames(1);
  const float factorBefore = move->speedCoef;
  ASSERT_NEAR(factorBefore, 0.5f, 0.05f);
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
  EXPECT_NEAR(factorAtEnd, counterAtEnd / kAcceleration, 1e-5f);
  // Stopping the body for the warp brought the counter down with it.
  EXPECT_GT(std::fabs(factorAtEnd - factorBefore), 0.1f);
  RunFrames(10);
  EXPECT_FLOAT_EQ(move->speedCoef, factorAtEnd) << "nothing else touched it";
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

  // While the race runs, a pause stops the clock; once the component has ended, nothing does.
  move->isRaceStart = true;
  VRRuntime::SetInputFocus(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  VRRuntime::SetInputFocus(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  engine::Object::Destroy(move);
  RunFrames(1);
  VRRuntime::SetHMDMounted(false);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  VRRuntime::SetInputFocus(false);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  engine::Time::SetTimeScale(0.5f);
  VRRuntime::SetInputFocus(true);
  VRRuntime::SetHMDMounted(true);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "no resume either";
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
