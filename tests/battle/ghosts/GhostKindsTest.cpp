/*
 * Steps single ghosts by hand on a bare pose, without a game object, and checks states, speeds and
 * scale against worked numbers. The record carries state, timers and turning speeds from one Step
 * to the next, while the pose carries position, rotation and scale, so the tests prepare both and
 * read both back. The steering test runs a second record through a reference calculation and
 * compares the two after every step. The last test runs the follow job over real transforms, once
 * on the calling thread and once on the pool, and expects equal results.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/core/GhostSteering.h"
#include "battle/ghosts/SinglePlayBattleGhostTypeBoss.h"
#include "battle/ghosts/SinglePlayBattleGhostTypeEscape.h"
#include "battle/ghosts/SinglePlayBattleGhostTypeFollow.h"
#include "engine/GameObject.h"
#include "engine/jobs/JobSystem.h"
#include "engine/jobs/TransformAccess.h"
#include "support/EngineFixture.h"

using engine::Quaternion;
using engine::Vector3;
using Boss = SinglePlayBattleGhostTypeBoss;
using Follow = SinglePlayBattleGhostTypeFollow;
using Escape = SinglePlayBattleGhostTypeEscape;
using FS = Follow::GhostTypeFollowState;

namespace {

const std::vector<engine::TransformPose> kNoParents;

// The access is built on the address of this object's own pose, so whatever a step writes through
// it is read back from pose. Keep a Pose where it was made: a copy would carry an access that
// still points at the original's pose.
struct Pose {
  engine::TransformPose pose;
  engine::TransformAccess access{&pose, &kNoParents};
  explicit Pose(Vector3 p = {}, Quaternion q = Quaternion::identity(), float scale = 1) {
    pose.localPosition = p;
    pose.localRotation = q;
    pose.localScale = {scale, scale, scale};
  }
};

TEST(GhostKinds, YawTurnsTowardsTheTargetAcrossNorthAndStopsInTheDeadZone) {
  struct Case {
    float ownYaw, targetYaw, startSpeed;
    float expectedSign;  // +1 right, -1 left, 0 no turn
  };
  const Case cases[] = {
      {350, 10, 0, +1},     // h = 20 across 0
      {10, 350, 0, -1},     // h = -20
      {0, 4.9f, 0, 0},      // inside the dead zone
      {0, 30, -200, +1},    // turning left, target on the right: restarts from 0 to the right
  };
  for (const Case& c : cases) {
    Follow::GhostTypeFollowStruct g({}, 10);
    g.currentState = FS::FOLLOW;
    g.rotationYSpeed = c.startSpeed;
    const Quaternion target = Quaternion::Euler(0, c.targetYaw, 0);
    // The ghost stands at the origin, so a point 100 units along the target yaw gives a look
    // direction with that yaw and no pitch.
    g.targetPlayerPosition = target * Vector3::forward() * 100.0f;
    Pose t({}, Quaternion::Euler(0, c.ownYaw, 0));
    // One step gives a speed of 6 from rest and also from -200. Merely adding to -200 would still
    // leave a left turn, so the last case shows that the old speed is thrown away when the side
    // changes.
    Follow::Step(g, t.access, 0.01f);
    if (c.expectedSign > 0) EXPECT_NEAR(g.rotationYSpeed, 6.0f, 1e-3f) << c.ownYaw << "->" << c.targetYaw;
    else if (c.expectedSign < 0) EXPECT_NEAR(g.rotationYSpeed, -6.0f, 1e-3f) << c.ownYaw << "->" << c.targetYaw;
    else EXPECT_EQ(g.rotationYSpeed, 0.0f);
  }
}

TEST(GhostKinds, NormalGhostGrowsThenFollowsAndFadesAtTheEndOfLife) {
  Follow::GhostTypeFollowStruct g({0, 0, 100}, 10);
  g.currentState = FS::APPEAR;
  Pose t({}, Quaternion::identity(), 0);
  // Growth is one unit of scale per second: half a second gives 0.5, and the second half reaches
  // full size and changes the state within the same step.
  Follow::Step(g, t.access, 0.5f);
  EXPECT_FLOAT_EQ(t.pose.localScale.x, 0.5f);
  EXPECT_EQ(g.currentState, FS::APPEAR);
  Follow::Step(g, t.access, 0.5f);
  EXPECT_EQ(g.currentState, FS::FOLLOW);
  // Within its near range it goes to STAND, but running out of life the same frame wins.
  g.targetPlayerPosition = t.pose.localPosition + Vector3{0, 0, 1};
  g.lifetime = 0.01f;
  Follow::Step(g, t.access, 0.02f);
  EXPECT_EQ(g.currentState, FS::END_OF_LIFE);
  Follow::Step(g, t.access, 0.1f);  // 1 - 5 * 0.1
  EXPECT_FLOAT_EQ(t.pose.localScale.x, 0.5f);
  // The second fade step takes the scale from 0.5 to 0, which ends the fade.
  Follow::Step(g, t.access, 0.1f);
  EXPECT_EQ(g.currentState, FS::INACTIVE);
  // It is the step in the INACTIVE state that puts the pose on the standby position, so the
  // position is checked only after this extra step.
  Follow::Step(g, t.access, 0.1f);
  EXPECT_EQ(t.pose.localPosition, g.standbyPosition);
}

TEST(GhostKinds, GhostKilledWhileGrowingKeepsItsSizeForThreeSeconds) {
  Escape::GhostTypeEscapeStruct g({0, 0, 100}, 10);
  g.currentState = Escape::GhostTypeEscapeState::DEAD;
  Pose t({1, 2, 3}, Quaternion::identity(), 0.4f);
  // 24 steps of 0.125 make exactly 3 seconds, and 0.125 has no rounding error in binary, so the
  // sum lands on the limit itself. The ghost is still dead there; the 25th step, at 3.125,
  // releases it.
  for (int i = 0; i < 24; ++i) Escape::Step(g, t.access, 0.125f);
  EXPECT_EQ(g.currentState, Escape::GhostTypeEscapeState::DEAD);
  EXPECT_FLOAT_EQ(t.pose.localScale.x, 0.4f);
  Escape::Step(g, t.access, 0.125f);
  EXPECT_EQ(g.currentState, Escape::GhostTypeEscapeState::INACTIVE);
}

TEST(GhostKinds, BossJumpsToAFarPacerAtRestButSpringsTowardsANearerOne) {
  // Both branches below run only while kWarpDistance lies above 150 and not above 200. The boss
  // starts with a speed away from the pacer, so a jump has to clear it, while the spring has to
  // overcome it.
  for (float distance : {150.0f, 200.0f}) {
    Boss::GhostTypeBossStruct g({0, 0, distance});
    g.moveVector = {0, 0, -30};
    Pose t;
    Boss::Step(g, t.access, 0.1f);
    if (distance >= Boss::kWarpDistance) {
      EXPECT_EQ(t.pose.localPosition, (Vector3{0, 0, distance}));
      EXPECT_EQ(g.moveVector, Vector3{});
    } else {
      // Drag then spring: -30 * 0.9 + 150 * 5 * 0.1 = 48, moved by 4.8.
      EXPECT_NEAR(g.moveVector.z, 48.0f, 1e-3f);
      EXPECT_NEAR(t.pose.localPosition.z, 4.8f, 1e-3f);
    }
  }
}

// A steering step turns a ghost exactly as the engine's Euler angles would, read back and put
// together again, to the last bit: a seeded hunt repeats only if every ghost's path does. The
// reference takes the rotation apart and builds it again with the engine's own functions; the
// ghosts meet still and turning targets, a roll set from outside, a look straight up, straight
// down and at their own position, and a rotation changed between two steps.
TEST(GhostKinds, SteeringTurnsBitForBitAsTheEngineEulerAnglesDo) {
  // Returns the rotation expected after one step and writes the new turning speeds into r, which
  // must therefore be the same record for the whole run.
  auto reference = [](Follow::GhostTypeFollowStruct& r, Quaternion own, Vector3 position, Vector3 target, float dt) {
    const Vector3 e = own.eulerAngles();
    const Vector3 look = Quaternion::LookRotation(target - position).eulerAngles();
    float h = look.y - e.y;
    // Brings the difference within one turn, so that a single correction of 360 is enough
    // afterwards: from 350 to 10 it is -340, which becomes 20.
    if (!(std::fabs(h) < 360.0f)) h = std::fmod(h, 360.0f);
    if (h > 180.0f) h -= 360.0f;
    else if (h < -180.0f) h += 360.0f;
    float p = e.x;
    // Pitch above 90 is read as looking up, so 350 becomes -10. With look.x also at 350 the
    // difference is 360, which the next correction brings to 0.
    if (p > 90.0f) p -= 360.0f;
    float v = look.x - p;
    if (v > 180.0f) v -= 360.0f;
    r.rotationYSpeed = GhostSteering::TurnSpeed(h, r.rotationYSpeed, r.towardTargetYAngleRange, r.rotationYSpeedMax,
                                                r.rotationYSpeedMin, r.rotationYSpeedAceleration, dt);
    r.rotationXSpeed = GhostSteering::TurnSpeed(v, r.rotationXSpeed, r.towardTargetXAngleRange, r.rotationXSpeedMax,
                                                r.rotationXSpeedMin, r.rotationXSpeedAcceleration, dt);
    // The roll goes into the first build and is dropped only after the angles are read back. Each
    // conversion rounds, and that rounding is part of the expected bits, so these steps cannot be
    // merged.
    const Vector3 level =
        Quaternion::Euler({e.x + r.rotationXSpeed * dt, e.y + r.rotationYSpeed * dt, e.z}).eulerAngles();
    return Quaternion::Euler({level.x, level.y, 0});
  };
  // Comparing bit patterns tells 0.0 from -0.0, which == on floats treats as equal.
  auto bits = [](Quaternion q) {
    return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                                        std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
  };
  struct Case {
    const char* what;
    Quaternion start;
    Vector3 position;
    Vector3 centre;  // the target circles it ...
    float radius;    // ... at this radius (0: it stands)
  };
  const Case cases[] = {
      {"level, target ahead and still", Quaternion::identity(), {}, {0, 0, 80}, 0},
      {"turning after a circling target", Quaternion::Euler(30, 200, 0), {5, 2, -3}, {0, 10, 40}, 30},
      {"rolled from outside", Quaternion::Euler(10, 50, 40), {}, {20, 0, 20}, 5},
      {"nearly upright", Quaternion::Euler(89.9f, 10, 0), {}, {0, 50, 0.01f}, 0},
      {"looking straight up", Quaternion::Euler(300, 359.9f, 0), {}, {0, 100, 0}, 0},
      {"looking straight down", Quaternion::Euler(20, 90, 0), {}, {0, -100, 0}, 0},
      {"target on the ghost", Quaternion::Euler(5, 5, 0), {1, 2, 3}, {1, 2, 3}, 0},
  };
  const float dt = 1.0f / 72.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Follow::GhostTypeFollowStruct ghost({}, 10), model({}, 10);
    Pose t(c.position, c.start);
    for (int step = 0; step < 240; ++step) {
      // Halfway a rotation is set from outside, as a pop does.
      if (step == 120) t.pose.localRotation = Quaternion::Euler(-15, 123, 7);
      const float a = 0.05f * static_cast<float>(step);
      const Vector3 target = c.centre + Vector3{std::cos(a), 0, std::sin(a)} * c.radius;
      // Computed before the ghost steps, because it reads the rotation that the next call
      // overwrites.
      const Quaternion expected = reference(model, t.access.rotation(), c.position, target, dt);
      GhostSteering::FaceTheDirectionOfTheTargetPosition(ghost, t.access, target, dt);
      ASSERT_EQ(bits(t.pose.localRotation), bits(expected)) << "step " << step;
      ASSERT_EQ(ghost.rotationXSpeed, model.rotationXSpeed) << "step " << step;
      ASSERT_EQ(ghost.rotationYSpeed, model.rotationYSpeed) << "step " << step;
    }
  }
}

// The jobs give the same records and transforms with every job on the calling thread and
// on the worker pool.
class GhostJobs : public testing_support::EngineFixture {};

TEST_F(GhostJobs, SameResultsWithOneWorkerAndWithThePool) {
  auto run = [](int workers) {
    engine::JobSystem::SetWorkerCount(workers);
    std::vector<Follow::GhostTypeFollowStruct> records;
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < 64; ++i) {
      records.emplace_back(Vector3{0, 0, 50}, 12);
      records.back().currentState = FS::APPEAR;
      auto* go = engine::GameObject::Create("Ghost_" + std::to_string(i));
      go->transform()->SetPosition({static_cast<float>(i), 0, 0});
      // Each ghost gets its own place and yaw, so results swapped between ghosts would show up.
      go->transform()->SetRotation(Quaternion::Euler(0, 5.0f * i, 0));
      go->transform()->SetLocalScale({0, 0, 0});
      transforms.push_back(go->transform());
    }
    engine::TransformAccessArray array(transforms);
    // 90 frames are 1.25 seconds: about one second of growing, then the rest following, so the job
    // passes through both states.
    for (int frame = 0; frame < 90; ++frame) {
      Follow::GhostTypeFollowTransformUpdate job{records.data(), 1.0f / 72.0f};
      // The job works on the raw record pointer, so each frame must complete before the next one
      // starts, and the vector must not grow during the loop.
      engine::ScheduleTransformJob(job, array, 8).Complete();
    }
    std::vector<Vector3> out;
    for (size_t i = 0; i < records.size(); ++i) {
      out.push_back(records[i].currentPosition);
      out.push_back(transforms[i]->eulerAngles());
    }
    for (auto* t : transforms) engine::Object::DestroyImmediate(t->gameObject());
    return out;
  };
  const auto single = run(0);
  const auto pool = run(4);
  ASSERT_EQ(single.size(), pool.size());
  // Even entries are positions and odd ones angles, so a failure at 7 means the rotation of ghost
  // 3.
  for (size_t i = 0; i < single.size(); ++i) EXPECT_EQ(single[i], pool[i]) << i;
}

}  // namespace
