/*
 * Runs small flight scenes frame by frame and checks three things: the switch between flying and
 * pointing, the two-pose calibration that gives the flight its distance, and the detection of
 * landings with their effects. The status and calibration tests share the flight scene fixture,
 * and they wire their components before StartScene so that these are complete when the scene
 * begins. The landing tests build their own world from a ground box, a body without gravity and an
 * eye. From there the tests change input, poses or speed, let frames or seconds pass, and read the
 * components' public fields.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "flight/move/FlightSceneFixture.h"
#include "flight/respawn/BroomMoveSetPosition.h"
#include "flight/respawn/FalledManager.h"
#include "flight/respawn/PlayerStatus.h"
#include "support/EngineFixture.h"

using engine::Vector3;
using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;

namespace {

class PlayerStatusTest : public flight_test::FlightSceneFixture {};

class CalibrationTest : public flight_test::FlightSceneFixture {
 protected:
  // Both points start hidden, so the later check that the left one is active proves that
  // calibration showed it. The points and the offset are wired here because the tests call
  // StartScene afterwards.
  void SetUp() override {
    FlightSceneFixture::SetUp();
    auto* calibration = engine::GameObject::Create("BroomMoveSetPosition");
    pointLeft = engine::GameObject::Create("HandPoint_L");
    pointRight = engine::GameObject::Create("HandPoint_R");
    pointLeft->SetActive(false);
    pointRight->SetActive(false);
    setPosition = calibration->AddComponent<BroomMoveSetPosition>();
    setPosition->handPositionPoint_Left = pointLeft;
    setPosition->handPositionPoint_Right = pointRight;
    setPosition->offset = {0, -0.1f, 0.1f};
  }
  void Grips(bool held) {
    Press(VRButton::HandTrigger, VRHand::Right, held);
    Press(VRButton::HandTrigger, VRHand::Left, held);
  }
  // Adds one for each recorded pulse within 1e-4 of the amplitude. The tests pass strengths as
  // n/255, and neighbouring levels lie about 0.0039 apart, so two levels can't be confused.
  int VibrationsAt(float amplitude) const {
    int n = 0;
    for (const auto& v : VRRuntime::VibrationHistory()) n += std::fabs(v.amplitude - amplitude) < 1e-4f;
    return n;
  }
  engine::GameObject* pointLeft = nullptr;
  engine::GameObject* pointRight = nullptr;
  BroomMoveSetPosition* setPosition = nullptr;
};

}  // namespace

TEST_F(PlayerStatusTest, CopiesTheSpeedAndSwitchesBetweenFlyingAndPointing) {
  auto* ray = engine::GameObject::Create("RayCylinder", rightHand->transform());
  ray->SetActive(false);
  status->rayCylinder_Right = ray;
  StartScene();
  EXPECT_EQ(status->player.get(), player);
  EXPECT_EQ(status->headTransform.get(), head->transform());
  EXPECT_EQ(status->magicBroomMove.get(), move);
  Crouch();
  RunSeconds(2.0);
  EXPECT_GT(status->speedPerHour, 10.0f);
  // The tolerance grows with the speed: at 40 the copy may be off by 2.
  EXPECT_NEAR(status->speedPerHour, move->speedPerHour, move->speedPerHour * 0.05f);

  status->PlayerTypeChange(PlayerStatus::playerTypeList::UI);
  EXPECT_TRUE(status->isForcedStop);
  EXPECT_TRUE(ray->activeSelf());
  status->RayCylinderLockAtTarget({0, 0, 50});
  status->PlayerTypeChange(PlayerStatus::playerTypeList::Move);
  EXPECT_FALSE(status->isForcedStop);
  EXPECT_FALSE(ray->activeSelf());
  // The same type changes nothing.
  status->isForcedStop = true;
  // A real change to Move clears isForcedStop, as seen above. The flag set by hand therefore
  // survives only if the repeated type is ignored.
  status->PlayerTypeChange(PlayerStatus::playerTypeList::Move);
  EXPECT_TRUE(status->isForcedStop);
}

// The stick is already down for two frames when Menu is pressed. Menu then stays down for two
// frames as well, and a toggle on each of them would end back at Move, so the UI result shows one
// toggle per press.
TEST_F(PlayerStatusTest, DebugMenuWithTheStickHeldTogglesTheType) {
  StartScene();
  Press(VRButton::ThumbstickClick, VRHand::Left, true);
  RunFrames(2);
  Press(VRButton::Menu, VRHand::Left, true);
  RunFrames(2);
  EXPECT_EQ(status->playerType, PlayerStatus::playerTypeList::UI);
  EXPECT_TRUE(status->isForcedStop);
}

TEST_F(PlayerStatusTest, DebugKeyCTogglesTheTypeInDebugBuildsOnly) {
  StartScene();
  // The frame after the release lets the key be seen as up, so the next tap counts as a new press.
  auto tapC = [&] {
    engine::Keyboard::Press(engine::KeyCode::C);
    RunFrames(1);
    engine::Keyboard::Release(engine::KeyCode::C);
    RunFrames(1);
  };
  tapC();
  EXPECT_EQ(status->playerType, PlayerStatus::playerTypeList::UI);
  EXPECT_TRUE(status->isForcedStop);
  tapC();
  EXPECT_EQ(status->playerType, PlayerStatus::playerTypeList::Move);
  EXPECT_FALSE(status->isForcedStop);

  // The build flag is set through a static call and isn't tied to this scene, so it is turned back
  // on right after the tap. A working key would have moved the type from Move to UI here.
  engine::Application::SetDebugBuild(false);
  tapC();
  engine::Application::SetDebugBuild(true);
  EXPECT_EQ(status->playerType, PlayerStatus::playerTypeList::Move);
}

TEST_F(CalibrationTest, TwoHeldPosesSetTheFullRangeDistanceAndReleaseThePlayer) {
  StartScene();
  EXPECT_TRUE(status->isForcedStop);
  EXPECT_EQ(pointLeft->transform()->parent(), head->transform());

  // The counter adds up over several holds of both grips.
  Grips(true);
  // After 2.05 s two strengths have been played, one pulse per hand each, but the pose isn't taken
  // yet.
  RunSeconds(2.05);
  EXPECT_EQ(VibrationsAt(70.0f / 255), 2);  // once on each hand
  EXPECT_EQ(VibrationsAt(130.0f / 255), 2);
  Grips(false);
  RunSeconds(1.0);
  EXPECT_FALSE(setPosition->isNeutralPositionSet);
  EXPECT_NEAR(setPosition->timeCounter, 2.05f, 0.05f);
  // The pause of 1 s left the counter at about 2.05 s. Another 1.1 s brings the sum to 3.15 s,
  // which is enough, although neither hold is long enough alone.
  Grips(true);
  RunSeconds(1.1);
  ASSERT_TRUE(setPosition->isNeutralPositionSet);
  EXPECT_EQ(VibrationsAt(250.0f / 255), 2);
  EXPECT_EQ(setPosition->timeCounter, 0.0f);
  EXPECT_TRUE(status->isForcedStop);
  // The broom hand's point: between the hands, moved by the offset, shown.
  EXPECT_TRUE(pointLeft->activeSelf());
  EXPECT_EQ(pointLeft->transform()->parent(), setPosition->transform());
  // With the offset {0, -0.1, 0.1}, this point belongs to a midpoint of {0, 1.1, 0.4} between the
  // hands.
  EXPECT_LT(Vector3::Distance(pointLeft->transform()->position(), {0, 1.0f, 0.5f}), 1e-4f);

  // The flight pose counts only with the broom hand at the point.
  RunSeconds(3.5);
  EXPECT_FALSE(setPosition->isFlightPositionSet);
  VRRuntime::SetHeadPose({0, 1.3f, 0.1f}, engine::Quaternion::identity());
  SetHand(VRHand::Left, {0, 1.0f, 0.5f}, {0, 0, 0});
  RunSeconds(3.2);
  ASSERT_TRUE(setPosition->isFlightPositionSet);
  // The distance is a sum of squared lengths. Head to hand is {0, 0.3, -0.4}, which gives 0.25;
  // the middle of the two head positions to the head is {0, 0.1, -0.05}, which gives 0.0125; the
  // expected value is 0.2625.
  const Vector3 head{0, 1.3f, 0.1f}, hand{0, 1.0f, 0.5f}, neutralHead{0, 1.5f, 0};
  const Vector3 middle = (head + neutralHead) * 0.5f;
  const float expected = (head - hand).sqrMagnitude() + (middle - head).sqrMagnitude();
  EXPECT_NEAR(setPosition->flightPoseDistance, expected, 1e-4f);
  RunFrames(1);
  EXPECT_FALSE(status->isForcedStop);
  EXPECT_NEAR(move->defaultDistance, expected, 1e-4f);
}

namespace {

class FalledManagerTest : public testing_support::EngineFixture {
 protected:
  // The box is 1 high and centred at y = -0.5, so its top lies at y = 0 and the eye's y is its
  // height above the ground: 6 at the start, 1.5 after Land. Gravity is off to keep the vertical
  // speed at the value a test sets.
  void SetUp() override {
    EngineFixture::SetUp();
    auto* ground = engine::GameObject::Create("Ground");
    ground->SetTag("Ground");
    ground->SetLayer(10);
    ground->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
    ground->transform()->SetPosition({0, -0.5f, 0});
    auto* playerObject = engine::GameObject::Create("Player");
    body = playerObject->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    status = playerObject->AddComponent<PlayerStatus>();
    eye = engine::GameObject::Create("Eye");
    eye->transform()->SetPosition({0, 6, 0});
    big = Effect("Big");
    small = Effect("Small");
    falled = engine::GameObject::Create("FalledManager")->AddComponent<FalledManager>();
    falled->player = playerObject->transform();
    falled->Eye = eye->transform();
    falled->bigFalledEffect = big;
    falled->smallFalledEffect = small;
  }
  // The object is inactive while the component is added, so playOnAwake can be cleared before
  // activation. An effect that started by itself would make the isPlaying checks meaningless.
  static engine::ParticleSystem* Effect(const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(false);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    go->SetActive(true);
    return ps;
  }
  // Airborne first, then the eye comes down near the ground at a vertical speed.
  void Land(float verticalSpeed) {
    RunFrames(2);
    // A failed assertion leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(falled->isFlying);
    body->velocity = {0, verticalSpeed, 0};
    eye->transform()->SetPosition({0, 1.5f, 0});
    RunFrames(1);
  }
  engine::Rigidbody* body = nullptr;
  PlayerStatus* status = nullptr;
  engine::GameObject* eye = nullptr;
  engine::ParticleSystem* big = nullptr;
  engine::ParticleSystem* small = nullptr;
  FalledManager* falled = nullptr;
};

}  // namespace

TEST_F(FalledManagerTest, FallsPlayTheEffectBySpeed) {
  struct Case {
    float vy;
    bool big, small;
  } cases[] = {{-25.0f, true, false}, {-15.0f, false, true}, {-5.0f, false, false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.vy);
    // The framework has already run SetUp before the test body, so each case first takes down the
    // existing world and builds a new one. The framework's own TearDown then matches the last
    // SetUp, and no landing state carries over between speeds.
    TearDown();
    SetUp();
    Land(c.vy);
    EXPECT_EQ(big->isPlaying(), c.big);
    EXPECT_EQ(small->isPlaying(), c.small);
    EXPECT_TRUE(falled->OnGround);
    EXPECT_TRUE(status->isOnGround);
    EXPECT_FALSE(falled->isFlying);
  }
}

TEST_F(FalledManagerTest, CancelledEffectsStayOff) {
  // The same speed of -25 plays the big effect in the test above, so silence here comes from the
  // flag. The landing itself is still recorded.
  falled->EffectCancel = true;
  Land(-25.0f);
  EXPECT_FALSE(big->isPlaying());
  EXPECT_FALSE(small->isPlaying());
  EXPECT_TRUE(falled->OnGround);
}

TEST_F(FalledManagerTest, OtherGroundIsNotLandedOn) {
  auto* ground = engine::GameObject::Find("Ground");
  // Only the tag changes; the layer and the box stay as they were, so the tag alone decides
  // whether this counts as ground.
  ground->SetTag("Untagged");
  Land(-25.0f);
  EXPECT_FALSE(falled->OnGround);
  EXPECT_FALSE(big->isPlaying());
}
