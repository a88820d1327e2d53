/*
 * Tests the wand's bullets from the fan geometry up to hits in a running battle. The first tests
 * call the static fan function and the transform update directly, with no scene. The others start
 * a battle, then either hold the trigger, which goes through the fire interval, or call
 * FireBullet, which launches at once. Settings kept as defaults on the battle, and the pool size,
 * are set before StartBattle. Bullets are pooled, so the tests follow a record from launch to its
 * parked position and back.
 */
#include "battle/weapons/SinglePlayBattleBulletManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "battle/BattleFixture.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/vr/VRRuntime.h"

using engine::Vector3;
using BulletState = SinglePlayBattleBullet::BulletState;

namespace {

// Compares each axis with an absolute tolerance. Failures are reported at these lines and not at
// the caller, so a caller that loops needs a trace to tell its cases apart.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class PlainBulletTest : public battle_test::BattleFixture {
 protected:
  // Returns the velocities in pool order. With a fresh pool that is also the order of the fan
  // points, which lets a test read v[0] as the first point.
  std::vector<Vector3> FlyingVelocities() const {
    std::vector<Vector3> v;
    for (const auto& b : bullets->bulletStructArray)
      if (b.currentState == BulletState::FIRE) v.push_back(b.moveVector);
    return v;
  }
};

}  // namespace

TEST(PlainBulletFan, PointsLieOnTheirCircleInTheirOrder) {
  // The angle is the full opening of the cone, so half of it gives the circle: radius about 1.74
  // at depth 9.85, each point being 10 away from the origin. Points go clockwise from the top in
  // steps of 360 / n. A pair is the exception and lies right and left, and a single bullet sits on
  // the axis.
  const float r = 10.0f * std::sin(10.0f * engine::Mathf::Deg2Rad);  // angle 20
  const float z = 10.0f * std::cos(10.0f * engine::Mathf::Deg2Rad);
  struct Case {
    int n;
    float angle;
    std::vector<Vector3> points;
  } cases[] = {
      {1, 20, {{0, 0, z}}},
      {2, 20, {{r, 0, z}, {-r, 0, z}}},  // right, left
      {3, 20, {{0, r, z}, {r * std::sin(120 * engine::Mathf::Deg2Rad), r * std::cos(120 * engine::Mathf::Deg2Rad), z},
               {r * std::sin(240 * engine::Mathf::Deg2Rad), r * std::cos(240 * engine::Mathf::Deg2Rad), z}}},
      {4, 20, {{0, r, z}, {r, 0, z}, {0, -r, z}, {-r, 0, z}}},  // up, right, down, left
      {2, 0, {{0, 0, 10}, {0, 0, 10}}},                         // both on the centre
      {0, 20, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " at " + std::to_string(c.angle));
    const auto points = SinglePlayBattleBulletManager::FanPointLocalPositions(c.n, c.angle);
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(points.size(), c.points.size());
    for (size_t i = 0; i < points.size(); ++i) ExpectNear(points[i], c.points[i]);
  }
}

TEST(PlainBulletJob, FlightTimeParksTheBulletAndARefireFliesTheFullTime) {
  engine::TransformPose pose;
  std::vector<engine::TransformPose> noParents;
  engine::TransformAccess t(&pose, &noParents);
  SinglePlayBattleBullet::BulletStruct b;
  b.currentState = BulletState::FIRE;
  b.moveVector = {0, 0, 10};
  const float dt = 0.5f;
  int steps = 0;
  // The bound of 100 steps ends the loop if the bullet never leaves its flight.
  while (b.currentState == BulletState::FIRE && steps < 100) {
    SinglePlayBattleBullet::BulletTransformUpdate(b, t, dt);
    ++steps;
  }
  // 20 steps to reach 10 s of flight, the 21st returns it.
  EXPECT_EQ(steps, 21);
  EXPECT_FLOAT_EQ(b.elapsedTimeSinceLaunch, 0);
  // 21 steps of 10 * 0.5 make 105, so the step that ends the flight still moves the bullet. The
  // parked position is written by the next update, once the state has changed. The elapsed time is
  // already back at 0, which gives the next shot from this record its full ten seconds.
  ExpectNear(t.position(), {0, 0, 105});
  ExpectNear(t.rotation() * Vector3::forward(), {0, 0, 1});
  SinglePlayBattleBullet::BulletTransformUpdate(b, t, dt);
  ExpectNear(t.position(), b.waitPosition);
}

// A bullet's facing is worked out once a velocity: a velocity changed in flight (a new shot from
// the pool, or anything that redirects it) is faced anew, and one with no direction leaves the
// facing as it was.
TEST(PlainBulletJob, ABulletFacesEachVelocityItIsGiven) {
  engine::TransformPose pose;
  std::vector<engine::TransformPose> noParents;
  engine::TransformAccess t(&pose, &noParents);
  SinglePlayBattleBullet::BulletStruct b;
  b.currentState = BulletState::FIRE;
  auto facing = [](Vector3 v) { return engine::Quaternion::LookRotation(v.normalized(), Vector3::up()); };
  // The steps share one record and one transform, so their order matters: the zero velocity
  // expects the facing left by (3, -4, 0). Negative zero compares equal to zero but has other
  // bits, and the last two rows expect the right facing whichever way a change is detected.
  const struct Step {
    Vector3 velocity;
    engine::Quaternion expected;
  } steps[] = {
      {{0, 0, 10}, facing({0, 0, 10})},
      {{0, 0, 10}, facing({0, 0, 10})},
      {{3, -4, 0}, facing({3, -4, 0})},
      {{0, 0, 0}, facing({3, -4, 0})},  // no direction: faces the way it faced
      {{-0.0f, 0, 10}, facing({-0.0f, 0, 10})},
      {{0, 0, 10}, facing({0, 0, 10})},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    b.moveVector = steps[i].velocity;
    SinglePlayBattleBullet::BulletTransformUpdate(b, t, 0.1f);
    EXPECT_EQ(t.rotation(), steps[i].expected) << "step " << i;
  }
}

TEST_F(PlainBulletTest, HoldingTheTriggerFiresAFanFromTheWandTip) {
  StartBattle(RaceType::RACE);
  // Set on the manager itself because the battle has already started.
  bullets->numOfBulletFire = 1;
  AimWand({0, 90, 0});  // pointing along +x
  WandTrigger(true);
  // Not ready at the start: the first volley comes once the interval has run.
  RunFrames(1);
  EXPECT_EQ(bullets->FlyingBulletCount(), 0);
  ASSERT_TRUE(RunUntil([&] { return bullets->FlyingBulletCount() > 0; }, 72));
  const auto v = FlyingVelocities();
  ASSERT_EQ(v.size(), 1u);
  // A yaw of 90 degrees turns forward from +z to +x, and a single bullet flies straight along the
  // aim.
  ExpectNear(v[0], Vector3{1, 0, 0} * bullets->bulletSpeed, 1e-2f);
  // It left 0.5 ahead of the wand and has flown one frame since.
  const SinglePlayBattleBullet* b = bullets->battleBulletArray[0].get();
  const Vector3 tip = wand->transform()->position() + Vector3{0.5f, 0, 0};
  ExpectNear(b->transform()->position(), tip + v[0] * static_cast<float>(kFrame), 1e-2f);
  EXPECT_TRUE(b->isAppereEffect);
  EXPECT_TRUE(b->bulletEffect->activeSelf());
}

TEST_F(PlainBulletTest, FourBulletsSpreadUpRightDownLeftAroundTheWandsAim) {
  battle->bulletFireNumDefault = 4;
  battle->bulletFireAngleDefault = 20;
  AimWand({0, 40, 0});
  StartBattle(RaceType::RACE);
  // Fires directly, without waiting for the interval. No frame runs afterwards, so the velocities
  // are those of the launch.
  bullets->FireBullet(false);
  const auto v = FlyingVelocities();
  ASSERT_EQ(v.size(), 4u);
  const Vector3 up = v[0].normalized(), right = v[1].normalized(), down = v[2].normalized(), left = v[3].normalized();
  EXPECT_GT(up.y, 0.15f);
  EXPECT_LT(down.y, -0.15f);
  // The directions run from the muzzle, 0.5 ahead of the wand, to points 10 away on a
  // cone of half-angle 10 degrees about the wand's aim: slightly wider than 10 degrees.
  const Vector3 aim = wand->transform()->forward();
  const float half = 10.0f * engine::Mathf::Deg2Rad;
  // With a half angle of 10 degrees this is atan2(1.736, 9.348), about 10.52 degrees. Its sine is
  // about 0.18, which is why 0.15 serves as the threshold for each of the four directions.
  const float expected = std::atan2(10 * std::sin(half), 10 * std::cos(half) - 0.5f) * engine::Mathf::Rad2Deg;
  for (const Vector3& d : {up, right, down, left}) EXPECT_NEAR(Vector3::Angle(d, aim), expected, 0.05f);
  EXPECT_GT(right.x, left.x);
  EXPECT_GT(Vector3::Dot(right, wand->transform()->right()), 0.15f);
  EXPECT_LT(Vector3::Dot(left, wand->transform()->right()), -0.15f);
}

TEST_F(PlainBulletTest, IntervalsAtOrBelowOneFrame) {
  struct Case {
    float interval;
    // An interval of zero or less fires on each update. A positive one shorter than a frame still
    // costs a waiting update after each volley, so ten updates give five.
    int volleysIn10Frames;
  } cases[] = {{0.0f, 10}, {-1.0f, 10}, {0.001f, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    // Each case gets a fresh battle. The framework has already run SetUp once and runs TearDown
    // after the loop, so calling them in this order keeps the pairs matched.
    TearDown();
    SetUp();
    StartBattle(RaceType::RACE);
    bullets->bulletFireInterval = c.interval;
    WandTrigger(true);
    RunFrames(1);  // the reader takes the trigger
    bullets->ALLBulletDelete();
    int volleys = 0;
    for (int i = 0; i < 10; ++i) {
      // Volleys are counted by their sound, which is queued once a volley however many bullets
      // leave. Calling the update directly gives exactly ten updates.
      const int before = Queued(MS_InGame_AC_Enum::SE_1PBattle_Attack);
      bullets->RaceSceneUpdate();
      volleys += Queued(MS_InGame_AC_Enum::SE_1PBattle_Attack) - before;
    }
    EXPECT_EQ(volleys, c.volleysIn10Frames);
  }
}

TEST_F(PlainBulletTest, AnExhaustedPoolFiresFewerBulletsButStillSounds) {
  // The pool size has to be set before the battle starts. With three bullets and two a volley, the
  // launches are 2, then 1, then 0.
  bullets->bulletNum = 3;
  battle->bulletFireNumDefault = 2;
  StartBattle(RaceType::RACE);
  audio->seQueue.clear();
  bullets->FireBullet(false);
  EXPECT_EQ(bullets->FlyingBulletCount(), 2);
  bullets->FireBullet(false);
  EXPECT_EQ(bullets->FlyingBulletCount(), 3);
  bullets->FireBullet(false);
  EXPECT_EQ(bullets->FlyingBulletCount(), 3);
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_1PBattle_Attack), 3);
  EXPECT_FLOAT_EQ(audio->seQueue.front().volume, 0.5f);
}

TEST_F(PlainBulletTest, AVolleyVibratesAndPlaysTheFireEffect) {
  StartBattle(RaceType::RACE);
  // The history is static and could hold entries from before this volley.
  engine::VRRuntime::ClearVibrationHistory();
  WandTrigger(true);
  ASSERT_TRUE(RunUntil([&] { return bullets->FlyingBulletCount() > 0; }, 72));
  EXPECT_TRUE(battle->wandBulletFireEffectParticleSystem->isPlaying());
  EXPECT_FALSE(engine::VRRuntime::VibrationHistory().empty());
  // The effect stops 0.5 s later, also while the game is paused.
  WandTrigger(false);
  // With the time scale at 0 scaled time stands still, so the effect's stop has to run on unscaled
  // time. The trigger is released first, so that no new volley restarts the effect.
  engine::Time::SetTimeScale(0.0f);
  RunSeconds(0.6);
  EXPECT_FALSE(battle->wandBulletFireEffectParticleSystem->isEmitting());
}

TEST_F(PlainBulletTest, ABulletHittingARacerAppliesItsMagicAndIsSpent) {
  StartBattle(RaceType::RACE);
  MakeRacer(2, wand->transform()->position() + Vector3{0, 0, 8});
  WandTrigger(true);
  ASSERT_TRUE(RunUntil([&] { return fsm->flightStatusConditions[2].Count() > 0; }, 72));
  // Released at the first hit, so that the counts below belong to the shots already fired.
  WandTrigger(false);
  const BuffStatus& row = Row(ItemLot::ITEM::BULLET);
  EXPECT_FLOAT_EQ(fsm->flightStatusConditions[2].maxSpeedStack[0], row.maxSpeed);
  EXPECT_EQ(fsm->flightStatusConditions[0].Count(), 0);
  EXPECT_TRUE(log.Contains("Wand bullet 0 hit racer 2"));
  RunFrames(2);
  EXPECT_EQ(bullets->FlyingBulletCount(), 0);
  // Still one after two more frames: a spent bullet does not apply its magic again while it is
  // being parked.
  EXPECT_EQ(fsm->flightStatusConditions[2].Count(), 1);
  EXPECT_EQ(bullets->battleBulletArray[0]->transform()->position().x, SinglePlayBattleBullet::kParkedCoordinate);
}

TEST_F(PlainBulletTest, ABulletHittingAGhostHandsItToTheGhostsAndIsSpent) {
  // The ghost field exists before the battle starts, and the assertion below confirms that the
  // battle found this one.
  auto* ghosts = engine::GameObject::Create("Ghosts")->AddComponent<battle_test::FakeGhostField>();
  StartBattle(RaceType::HUNT);
  ASSERT_EQ(battle->ghostManager.get(), ghosts);
  auto* ghost = engine::GameObject::Create("Ghost_3");
  ghost->transform()->SetPosition(wand->transform()->position() + Vector3{0, 0, 8});
  ghost->AddComponent<engine::Rigidbody>()->isKinematic = true;
  ghost->AddComponent<engine::SphereCollider>()->radius = 1.0f;
  auto* target = ghost->AddComponent<battle_test::FakeGhostTarget>();
  WandTrigger(true);
  ASSERT_TRUE(RunUntil([&] { return !ghosts->hits.empty(); }, 72));
  WandTrigger(false);
  // The extra frames would reveal a second report of the same hit.
  RunFrames(3);
  ASSERT_EQ(ghosts->hits.size(), 1u);
  EXPECT_EQ(ghosts->hits[0], target);
  EXPECT_EQ(bullets->FlyingBulletCount(), 0);
}

TEST_F(PlainBulletTest, GameEndParksEveryBulletAtOnceAndNothingFiresAfter) {
  StartBattle(RaceType::RACE);
  bullets->FireBullet(false);
  bullets->FireBullet(false);
  RunFrames(1);
  ASSERT_EQ(bullets->FlyingBulletCount(), 2);
  battle->GameEnd();
  // No frame has run since GameEnd, so the parking happens inside that call and does not wait for
  // the next transform update.
  EXPECT_EQ(bullets->FlyingBulletCount(), 0);
  for (auto& b : bullets->battleBulletArray) {
    EXPECT_EQ(b->transform()->position(), Vector3(99999, 99999, 99999));
    EXPECT_FALSE(b->isAppereEffect);
  }
  audio->seQueue.clear();
  bullets->FireBullet(true);
  bullets->FireBullet(false);
  // The held trigger covers the path through the update, after the two direct calls covered both
  // values of the argument.
  WandTrigger(true);
  RunFrames(30);
  EXPECT_EQ(bullets->FlyingBulletCount(), 0);
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_1PBattle_Attack), 0);
}
