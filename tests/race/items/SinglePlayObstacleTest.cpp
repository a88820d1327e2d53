/*
 * Checks the obstacles that swing, roll, scale or stand still, and the conditions they put on a
 * player or racer who touches them. Obstacles are placed first, then the manager's Init registers
 * them in obstacleArray with a record for each in obstacleStructArray. RaceFrames then advances
 * the records, and the result is read from the records or from each obstacle's entity, which
 * trails its record by a frame. Contacts end up in flightStatusConditions, where slot 0 is the
 * player and a racer's slot is its npcID.
 */
#include "race/items/SinglePlayObstacle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/jobs/JobSystem.h"
#include "engine/render/Renderer.h"
#include "race/items/ObstacleBuffController.h"
#include "race/items/SinglePlayObstacleManager.h"
#include "race/items/ItemsFixture.h"

using engine::GameObject;
using engine::Vector3;
using ITEM = ItemLot::ITEM;
using Type = SinglePlayObstacle::ObstacleType;
using Record = SinglePlayObstacle::ObstacleStruct;

namespace {

// The length of one frame. It has to match the step of RunFrames, or the tests that count in
// seconds would drift.
constexpr float kDt = 1.0f / 72.0f;

class SinglePlayObstacleTest : public items_test::ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    StartMagicScene();
    manager = GameObject::Create("PF_SinglePlayObstacleManager")->AddComponent<SinglePlayObstacleManager>();
  }
  void TearDown() override {
    // The worker count is shared by the whole process, so it is put back here, where it also
    // happens after a failed test.
    engine::JobSystem::SetWorkerCount(defaultWorkers);
    ItemsFixture::TearDown();
  }

  // An obstacle from its shipped template, placed and turned.
  SinglePlayObstacle* Place(const std::string& kind, Vector3 at, float yaw = 0, ITEM buff = ITEM::THORN_BALL) {
    const engine::Prefab* prefab = engine::Prefab::Load("templates/race/PF_SinglePlayObstacle_" + kind);
    // A fatal assertion cannot be used here, because the function returns a value.
    EXPECT_NE(prefab, nullptr) << kind;
    GameObject* go = engine::Instantiate(*prefab, at, engine::Quaternion::Euler(0, yaw, 0));
    auto* o = go->GetComponent<SinglePlayObstacle>();
    // Init chooses the look from the kind, so the kind is set here, before a test calls Init.
    o->buffType = buff;
    return o;
  }
  Vector3 EntityAt(SinglePlayObstacle* o) const { return o->entity->transform()->position(); }
  // Race frames: the manager is driven by the race's list, not by the engine.
  void RaceFrames(int n) {
    for (int i = 0; i < n; ++i) {
      RunFrames(1);
      manager->RaceSceneUpdate();
    }
  }
  // Rounded and not cut off: 5 s divided by kDt may come out just below 360, and a plain cast
  // would then lose a frame.
  void RaceSeconds(float s) { RaceFrames(static_cast<int>(std::lround(s / kDt))); }

  SinglePlayObstacleManager* manager = nullptr;
  // Read when the fixture is constructed, before a test body can change the count.
  const int defaultWorkers = engine::JobSystem::WorkerCount();
};

TEST_F(SinglePlayObstacleTest, ARotationTurnsZThenXThenY) {
  // The result depends on the order. Turning x, then y, then z would leave (1,0,0) as it is, take
  // it to (0,0,-1) and keep it there.
  const Vector3 p = SinglePlayObstacle::RotationMoveOfPosition({1, 0, 0}, 90, 90, 90);
  // z: (1,0,0) -> (0,1,0); x: (0,1,0) -> (0,0,1); y: (0,0,1) -> (1,0,0).
  EXPECT_LT(Vector3::Distance(p, {1, 0, 0}), 1e-4f);
  // The arguments are the x, y and z angles. A y turn of 90 alone takes forward to right.
  const Vector3 q = SinglePlayObstacle::RotationMoveOfPosition({0, 0, 1}, 0, 90, 0);
  EXPECT_LT(Vector3::Distance(q, {1, 0, 0}), 1e-4f);
}

TEST_F(SinglePlayObstacleTest, ASwingingBallCrossesThirtyInFiveSecondsAndWaitsASecondAtEachEnd) {
  SinglePlayObstacle* o = Place("Reciprocate", {0, 10, 0}, 90);  // facing +x: its right is -z
  manager->Init(deal);
  RaceFrames(1);
  // Value 0 puts it range/2 to the right of its base, in the yawed frame.
  EXPECT_LT(Vector3::Distance(EntityAt(o), {0, 10, -15}), 0.05f);
  RaceSeconds(5.0f);
  // A reference into the manager's array, so the loop below sees the state change. It stays good
  // as long as Init does not rebuild the array.
  const Record& r = manager->obstacleStructArray[0];
  EXPECT_EQ(r.reciprocateState, SinglePlayObstacle::ReciprocateState::WAIT);
  RaceFrames(1);  // the curve value trails the rate by a frame
  EXPECT_LT(Vector3::Distance(EntityAt(o), {0, 10, 15}), 0.05f);
  const Vector3 parked = EntityAt(o);
  int waited = 0;
  // The cap ends the loop if the ball never leaves its wait. 200 frames are about 2.8 s, far more
  // than the 72 expected.
  while (r.reciprocateState == SinglePlayObstacle::ReciprocateState::WAIT && waited < 200) {
    EXPECT_EQ(EntityAt(o), parked);
    RaceFrames(1);
    ++waited;
  }
  EXPECT_NEAR(waited * kDt, 1.0f, 2 * kDt);
  EXPECT_EQ(r.reciprocateState, SinglePlayObstacle::ReciprocateState::RETURN);
  // Half of the five seconds back, where the curve's middle puts the ball over its base at z = 0.
  RaceSeconds(2.5f);
  EXPECT_NEAR(EntityAt(o).z, 0.0f, 0.3f);
}

TEST_F(SinglePlayObstacleTest, ARollingBallTurnsOnceInTwoSecondsOnItsEllipse) {
  SinglePlayObstacle* right = Place("Roll", {0, 0, 0});
  SinglePlayObstacle* left = Place("Roll", {100, 0, 0});
  left->rollDirection = SinglePlayObstacle::RollDirection::LEFT;
  // The height is the full extent of the ellipse, so 10 puts the top 5 above the centre.
  left->rollHeight = 10;
  manager->Init(deal);
  RaceFrames(1);
  EXPECT_LT(Vector3::Distance(EntityAt(right), {10, 0, 0}), 1e-3f);
  // 2.5 degrees a frame; the position trails the angle by a frame.
  RaceFrames(72);
  EXPECT_LT(Vector3::Distance(EntityAt(right), {-10, 0, 0}), 1e-3f);
  // A quarter more: right is at the bottom; left, turning the other way on a flatter
  // ellipse, at the top.
  RaceFrames(36);
  EXPECT_LT(Vector3::Distance(EntityAt(right), {0, -10, 0}), 1e-3f);
  EXPECT_LT(Vector3::Distance(EntityAt(left), {100, 5, 0}), 1e-3f);
  // 20 s are 1440 frames, on top of the 1 + 72 + 36 = 109 already run.
  RaceSeconds(20);
  // The angle is not wrapped: left keeps going negative.
  EXPECT_NEAR(manager->obstacleStructArray[1].rollAngle, -180.0f * (109 + 1440) * kDt, 1.0f);
  // 1549 frames at 2.5 degrees come to about -3872, past the ten full turns that -3600 stands for.
  // A wrapped angle would never get there.
  EXPECT_LT(manager->obstacleStructArray[1].rollAngle, -3600.0f);
}

TEST_F(SinglePlayObstacleTest, AScalingBallGrowsFromOneToThreeInFiveSecondsAndWaits) {
  SinglePlayObstacle* o = Place("Scaling", {0, 0, 0});
  // Set before Init, which keeps this scale as entityOriginalScale. Growing from one to three is a
  // factor on it, so the ball goes from 2 to 6.
  o->transform()->Find("Entity")->SetLocalScale({2, 2, 2});
  manager->Init(deal);
  EXPECT_FLOAT_EQ(o->entityOriginalScale, 2.0f);
  RaceFrames(1);
  EXPECT_NEAR(o->entity->transform()->localScale().x, 2.0f, 1e-4f);
  RaceSeconds(5.0f);
  RaceFrames(1);
  EXPECT_NEAR(o->entity->transform()->localScale().x, 6.0f, 1e-3f);
  const Record& r = manager->obstacleStructArray[0];
  EXPECT_EQ(r.scalingState, SinglePlayObstacle::ScalingState::WAIT);
  // Just over the one-second wait, so the shrinking has begun by the end of it.
  RaceSeconds(1.1f);
  EXPECT_EQ(r.scalingState, SinglePlayObstacle::ScalingState::MAKE_SMALLER);
  // The shrinking had a few frames' start, so five more seconds complete it, and the ball is then
  // still waiting at its small end.
  RaceSeconds(5.0f);
  EXPECT_NEAR(o->entity->transform()->localScale().x, 2.0f, 0.05f);
}

TEST_F(SinglePlayObstacleTest, AWaitEndsOnlyPastTheEnds) {
  // The limits are strict. A rate above 0.99 leaves the far end and one below 0.01 leaves the near
  // end. Exactly 0.99 or 0.01, or a rate in between such as 0.5, matches neither, so the record
  // goes on waiting.
  struct Case {
    Type type;
    float rate;
    int after;  // the state once the wait time has passed
  } cases[] = {
      {Type::RECIPROCATE, 0.995f, static_cast<int>(SinglePlayObstacle::ReciprocateState::RETURN)},
      {Type::RECIPROCATE, 0.005f, static_cast<int>(SinglePlayObstacle::ReciprocateState::OUTBOUND)},
      {Type::RECIPROCATE, 0.99f, static_cast<int>(SinglePlayObstacle::ReciprocateState::WAIT)},
      {Type::RECIPROCATE, 0.5f, static_cast<int>(SinglePlayObstacle::ReciprocateState::WAIT)},
      {Type::RECIPROCATE, 0.01f, static_cast<int>(SinglePlayObstacle::ReciprocateState::WAIT)},
      {Type::SCALING, 0.995f, static_cast<int>(SinglePlayObstacle::ScalingState::MAKE_SMALLER)},
      {Type::SCALING, 0.005f, static_cast<int>(SinglePlayObstacle::ScalingState::MAKE_BIGGER)},
      {Type::SCALING, 0.5f, static_cast<int>(SinglePlayObstacle::ScalingState::WAIT)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.type) + " at " + std::to_string(c.rate));
    Record r(1);
    r.obstacleType = c.type;
    r.reciprocateState = SinglePlayObstacle::ReciprocateState::WAIT;
    r.scalingState = SinglePlayObstacle::ScalingState::WAIT;
    // The fields of both motions are filled, so one loop body serves both types. Step works on the
    // bare record, with no obstacle or manager in the scene.
    r.reciprocateTimeToWaitInEdge = r.scalingTimeToWaitInMaximumAndMinimum = 1.0f;
    r.reciprocateEasingCurveRate = r.scalingEasingCurveRate = c.rate;
    // The first 0.6 s is short of the one-second wait, and the second brings it to 1.2 s and over.
    // The surplus 0.2 is dropped, since the elapsed time must read 0 afterwards.
    SinglePlayObstacle::Step(r, 0.6f);
    SinglePlayObstacle::Step(r, 0.6f);
    const bool reciprocate = c.type == Type::RECIPROCATE;
    EXPECT_EQ(reciprocate ? static_cast<int>(r.reciprocateState) : static_cast<int>(r.scalingState), c.after);
    // The wait starts over.
    EXPECT_FLOAT_EQ(reciprocate ? r.reciprocateTimeToWaitInEdgeElapsedTime
                                : r.scalingTimeToWaitInMaximumAndMinimumElapsedTime,
                    0.0f);
    // The step that ends the wait only changes the state. The rate moves from the next step on.
    EXPECT_FLOAT_EQ(reciprocate ? r.reciprocateEasingCurveRate : r.scalingEasingCurveRate, c.rate);
  }
  // A record that is not active does not move.
  Record idle(2);
  idle.obstacleType = Type::ROLL;
  idle.rollSpeed = 180;
  idle.currentState = SinglePlayObstacle::ObstacleState::WAIT;
  // An active record would have turned by 180 degrees in this one-second step.
  SinglePlayObstacle::Step(idle, 1.0f);
  EXPECT_EQ(idle.rollAngle, 0.0f);
}

TEST_F(SinglePlayObstacleTest, SetUpRegistersEveryTaggedObstacleWithItsLookAndRecord) {
  SinglePlayObstacle* shine = Place("Fix", {0, 0, 50}, 30, ITEM::SHINE_BALL);
  SinglePlayObstacle* thorn = Place("Reciprocate", {0, 0, 100}, 0, ITEM::THORN_BALL);
  // Changed before Init, which copies the value into the record checked below.
  thorn->reciprocateRange = 12;
  SinglePlayObstacle* plain = Place("Roll", {0, 0, 150}, 0, ITEM::MUSHROOM_DASH);
  manager->Init(deal);
  ASSERT_EQ(manager->obstacleArray.size(), 3u);
  EXPECT_TRUE(manager->isInit);
  EXPECT_TRUE(manager->isGameStart);
  // Ids start at 1, so the record at index i carries id i + 1.
  EXPECT_EQ(shine->id, 1);
  EXPECT_EQ(thorn->id, 2);
  EXPECT_EQ(plain->id, 3);
  // The looks sit on the entity, whose own renderer is off.
  ASSERT_EQ(shine->entity->transform()->childCount(), 1);
  EXPECT_EQ(shine->entity->transform()->GetChild(0)->gameObject()->name(), "PF_ObstacleShineBall (Clone)");
  ASSERT_EQ(thorn->entity->transform()->childCount(), 1);
  EXPECT_EQ(thorn->entity->transform()->GetChild(0)->gameObject()->name(), "PF_ObstacleThornBall (Clone)");
  // A kind that is neither shine nor thorn gets no look hung on its entity.
  EXPECT_EQ(plain->entity->transform()->childCount(), 0);
  EXPECT_FALSE(shine->entity->GetComponent<engine::Renderer>()->enabled());

  const Record& r = manager->obstacleStructArray[1];
  EXPECT_EQ(r.id, 2);
  EXPECT_EQ(r.currentState, SinglePlayObstacle::ObstacleState::ACTIVE);
  EXPECT_EQ(r.obstacleType, Type::RECIPROCATE);
  EXPECT_EQ(r.reciprocateState, SinglePlayObstacle::ReciprocateState::OUTBOUND);
  EXPECT_FLOAT_EQ(r.reciprocateRange, 12.0f);
  EXPECT_LT(Vector3::Distance(r.basePosition, {0, 0, 100}), 1e-4f);
  // The yaw given to Place ends up in the record as the tilt about y, even for an obstacle that
  // stands still.
  EXPECT_NEAR(manager->obstacleStructArray[0].reciprocateTiltAngleY, 30.0f, 1e-3f);
  EXPECT_EQ(r.reciprocateEasingCurveRate, 0.0f);
}

TEST_F(SinglePlayObstacleTest, OneParallelJobAFrameMovesThemAllAsTheSequentialPathWould) {
  // Builds the same 200 obstacles each time, runs 100 frames and returns every entity's position
  // and scale. With 0 workers the job runs on the sequential path.
  auto positions = [&](int workers) {
    engine::JobSystem::SetWorkerCount(workers);
    std::vector<SinglePlayObstacle*> all;
    const char* kinds[] = {"Fix", "Reciprocate", "Roll", "Scaling"};
    for (int i = 0; i < 200; ++i) {
      SinglePlayObstacle* o = Place(kinds[i % 4], {float(i) * 3, 0, 0}, float(i * 7 % 360));
      // Yaws and tilts differ from one obstacle to the next, so a result written to the wrong
      // index would show.
      o->reciprocateTiltAngleZ = float(i % 30);
      o->rollTiltAngleX = float(i % 20);
      all.push_back(o);
    }
    manager->Init(deal);
    RaceFrames(100);
    // One job a frame covers all 200 obstacles, and it is counted with no workers too.
    EXPECT_EQ(manager->JobsScheduled(), 100);
    std::vector<Vector3> out;
    for (auto* o : all) {
      out.push_back(EntityAt(o));
      out.push_back(o->entity->transform()->localScale());
    }
    return out;
  };
  const auto parallel = positions(4);
  // A fresh scene for the second run, or its manager would also register the first 200 obstacles.
  // TearDown resets the worker count as well, and positions() sets it again.
  TearDown();
  SetUp();
  const auto sequential = positions(0);
  ASSERT_EQ(parallel.size(), sequential.size());
  // Compared exactly and without a tolerance: each record has to be computed by the same
  // arithmetic, whichever worker takes it.
  for (size_t i = 0; i < parallel.size(); ++i) EXPECT_EQ(parallel[i], sequential[i]) << i;
}

TEST_F(SinglePlayObstacleTest, MovingObstaclesLeaveFinishedRacersAloneButTheSimpleOneDoesNot) {
  SinglePlayObstacle* moving = Place("Fix", {0, 0, 50});
  manager->Init(deal);
  // Placed far from the player and the racers, so that the contacts counted below are those made
  // by hand.
  auto* fixedObject = engine::Instantiate(*engine::Prefab::Load("templates/race/PF_ObstacleBuffController"),
                                         Vector3{0, 0, -300}, engine::Quaternion::identity());
  auto* simple = fixedObject->GetComponent<ObstacleBuffController>();
  RunFrames(1);

  SingleRaceCPU* racing = AddRacer(1);
  SingleRaceCPU* goal = AddRacer(2, {600, 0, 0});
  goal->isGoal = true;
  SingleRaceCPU* ended = AddRacer(3, {700, 0, 0});
  ended->isRaceEnd = true;
  auto* entityCollider = moving->entity->GetComponent<engine::Collider>();
  ASSERT_NE(entityCollider, nullptr);
  // The counts add up within a row. The racing player and racer get one condition from each
  // obstacle, 1 and then 2. A racer at the goal or done with the race gets none from the moving
  // one, so the simple one brings it to 1.
  struct Case {
    engine::Component* who;
    int slot;
    int moving;  // conditions after the moving obstacle
    int simple;  // and after the simple one too
  } cases[] = {{move, 0, 1, 2}, {racing, 1, 1, 2}, {goal, 2, 0, 1}, {ended, 3, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who->name());
    auto* collider = c.who->gameObject()->GetComponent<engine::Collider>();
    moving->OnTriggerEnter(*collider);
    EXPECT_EQ(fsm->flightStatusConditions[c.slot].Count(), c.moving);
    simple->OnTriggerEnter(*collider);
    EXPECT_EQ(fsm->flightStatusConditions[c.slot].Count(), c.simple);
  }
  // A collider that is neither the player nor a racer.
  auto* stranger = GameObject::Create("Stranger");
  auto* strangerCollider = stranger->AddComponent<engine::SphereCollider>();
  moving->OnTriggerEnter(*strangerCollider);
  simple->OnTriggerEnter(*strangerCollider);
  // Two is the highest count the cases above left behind, so the stranger must not have added to
  // it.
  for (int slot = 0; slot < 4; ++slot) EXPECT_LE(fsm->flightStatusConditions[slot].Count(), 2);
}

TEST_F(SinglePlayObstacleTest, ThePlayerFlyingIntoAMovingBallIsCursedThroughTheEntitysTrigger) {
  const Vector3 at = player->transform()->position();
  // One unit ahead is close enough to overlap the player's collider, so here the contact comes
  // from the physics and not from a direct call.
  Place("Fix", at + Vector3{0, 0, 1});
  manager->Init(deal);
  RaceFrames(1);
  EXPECT_EQ(fsm->flightStatusConditions[0].Count(), 1);
}

TEST_F(SinglePlayObstacleTest, AnObstacleGivenOnlyItsTriggerAndKindStillCursesAndLooksItsPart) {
  // As a map may write it: no body, no looks.
  GameObject* go = GameObject::Create("PF_SinglePlayObstacle_01");
  // Init finds obstacles by this tag, so even a bare one has to carry it.
  go->SetTag(SinglePlayObstacle::kTag);
  go->transform()->SetPosition(player->transform()->position() + Vector3{0, 0, 1});
  auto* o = go->AddComponent<SinglePlayObstacle>();
  o->buffType = ITEM::THORN_BALL;
  GameObject* entity = GameObject::Create("Entity", go->transform());
  auto* trigger = entity->AddComponent<engine::SphereCollider>();
  trigger->isTrigger = true;
  // With the player's radius of 0.5 the reach is 2, and the distance is 1, so they overlap from
  // the first frame.
  trigger->radius = 1.5f;
  manager->Init(deal);
  EXPECT_EQ(entity->transform()->childCount(), 1);
  RaceFrames(1);
  EXPECT_EQ(fsm->flightStatusConditions[0].Count(), 1);
}

TEST_F(SinglePlayObstacleTest, TheSimpleObstacleWearsTheMaterialOfItsKindAndNeedsTheDealManager) {
  // A kind with no material of its own falls back to the thorn ball's, unlike the moving obstacle,
  // which then stays without a look.
  struct Case {
    ITEM buff;
    const char* material;
  } cases[] = {{ITEM::THORN_BALL, "M_ThornBall"}, {ITEM::SHINE_BALL, "M_ShineBall"}, {ITEM::MUSHROOM_DASH, "M_ThornBall"}};
  for (const auto& c : cases) {
    auto* go = engine::Instantiate(*engine::Prefab::Load("templates/race/PF_ObstacleBuffController"),
                                   Vector3{0, 0, -300}, engine::Quaternion::identity());
    auto* simple = go->GetComponent<ObstacleBuffController>();
    // Set before the first frame, in which the obstacle picks its material.
    simple->buffType = c.buff;
    RunFrames(1);
    EXPECT_EQ(go->GetComponent<engine::Renderer>()->sharedMaterial()->name(), c.material) << engine::EnumName(c.buff);
  }
  // Without "PF_DealMagicEffectManager" a contact does nothing.
  engine::Object::DestroyImmediate(deal->gameObject());
  // Created after the deal manager is gone, so this obstacle has none to find when it starts.
  auto* go = engine::Instantiate(*engine::Prefab::Load("templates/race/PF_ObstacleBuffController"),
                                 Vector3{0, 0, -300}, engine::Quaternion::identity());
  RunFrames(1);
  go->GetComponent<ObstacleBuffController>()->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(fsm->flightStatusConditions[0].Count(), 0);
}

TEST_F(SinglePlayObstacleTest, AStageWithoutObstaclesAndAnObstacleGoneMidRaceAreHarmless) {
  manager->Init(deal);
  RaceFrames(3);
  EXPECT_TRUE(manager->obstacleStructArray.empty());
  // A job is scheduled every frame even when there are no records.
  EXPECT_EQ(manager->JobsScheduled(), 3);

  // Starts over with a new scene and manager, so the job count and the empty arrays do not carry
  // over.
  TearDown();
  SetUp();
  SinglePlayObstacle* a = Place("Roll", {0, 0, 0});
  SinglePlayObstacle* b = Place("Roll", {50, 0, 0});
  manager->Init(deal);
  RaceFrames(2);
  // The record of a keeps its place after a is gone, so b is still at index 1 and has to go on
  // turning.
  engine::Object::Destroy(a->gameObject());
  RaceFrames(10);
  EXPECT_GT(manager->obstacleStructArray[1].rollAngle, 0.0f);
  // (60, 0, 0) is where b starts, 10 to the right of its base. Still being there would mean that
  // the loss of a had stopped it.
  EXPECT_NE(EntityAt(b), (Vector3{60, 0, 0}));
  // The manager goes while b is still registered, and the frame after it must not log an
  // exception.
  engine::Object::Destroy(manager->gameObject());
  RunFrames(1);
  EXPECT_FALSE(log.ContainsSubstring("Exception"));
}

}  // namespace
