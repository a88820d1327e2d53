/*
 * Checks the random schedule of pops, the parking of idle ghosts, the kill board's digits and the
 * movement of the pacer, each with only the objects it needs instead of a whole battle. The
 * schedule draws are static and keep their memory in flags held by the caller, so a seed and fresh
 * flags repeat a sequence. The parking test drives the manager frame by frame and edits its
 * records between frames. The pacer tests write distances and speeds straight into the core after
 * Init, then call one method and read the result.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/ghosts/SinglePlayBattleGhostCore.h"
#include "battle/ghosts/SinglePlayBattleGhostManager.h"
#include "battle/ghosts/SinglePlayHuntUINumDisplayInSprite.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Random.h"
#include "race/course/PassPoint.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;
using Manager = SinglePlayBattleGhostManager;

namespace {

class GhostSchedule : public testing_support::EngineFixture {};

TEST_F(GhostSchedule, SeededSequencesRepeatAndFollowTheMinimumAndMaximumRules) {
  auto sequence = [](std::uint64_t seed) {
    engine::Random::InitState(seed);
    // Each draw sets its flag for the next draw of the same kind, so the flags must live as long
    // as the sequence and start cleared for a repeat to match.
    bool nextMin = false, nextMax = false;
    std::vector<float> out;
    for (int i = 0; i < 40; ++i) {
      // Intervals land on even positions and counts on odd ones, and both draw from the one seeded
      // generator, so their order is part of the sequence.
      out.push_back(Manager::DrawPopInterval(3, 6, nextMin));
      out.push_back(static_cast<float>(Manager::DrawPopNum(1, 3, nextMax)));
    }
    return out;
  };
  const auto a = sequence(7);
  EXPECT_EQ(a, sequence(7));
  std::set<int> counts;
  // Each round looks ahead to the next pair, i + 2 and i + 3. With 80 entries the last i is 76,
  // which reads up to entry 79.
  for (size_t i = 0; i + 2 < a.size(); i += 2) {
    // An interval of 5 or more forces the next to the minimum.
    if (a[i] >= 5.0f) {
      EXPECT_EQ(a[i + 2], 3.0f) << i;
    }
    // A pop of the minimum makes the next one the maximum.
    if (a[i + 1] == 1.0f) {
      EXPECT_EQ(a[i + 3], 3.0f) << i;
    }
    counts.insert(static_cast<int>(a[i + 1]));
  }
  // The count draw reaches its maximum by itself too, not only through the forcing rule.
  EXPECT_TRUE(counts.count(2) && counts.count(3));
}

TEST_F(GhostSchedule, CountRangeFromZeroAndTheDistanceAddition) {
  engine::Random::InitState(1);
  bool nextMax = false;
  int zeros = 0;
  // Draws until the first zero, with 200 tries as a limit. Zero is the minimum of this range, so
  // the draw right after it must be the maximum, 2.
  for (int i = 0; i < 200 && zeros == 0; ++i)
    if (Manager::DrawPopNum(0, 2, nextMax) == 0) {
      ++zeros;
      EXPECT_EQ(Manager::DrawPopNum(0, 2, nextMax), 2);
    }
  EXPECT_EQ(zeros, 1);

  auto* go = GameObject::Create("Ghosts");
  auto* m = go->AddComponent<Manager>();
  m->core = GameObject::Create("Core")->AddComponent<SinglePlayBattleGhostCore>();
  m->distanceToKeepingPlayer = 20;
  m->ghostPopIntervalAddedByDistance = 0.5f;
  // A lead of 35 is 15 beyond the 20 to keep. That holds one full step of 10, so 0.5 is added
  // once; a proportional share would have given 0.75.
  m->core->distanceToPlayer = 35;
  m->distanceForIncreasesPopInterval = 10;
  EXPECT_FLOAT_EQ(m->GetGhostPopIntervalAddedByDistance(), 0.5f);
  // A step of zero cannot be divided by, so the method adds nothing and logs a message.
  m->distanceForIncreasesPopInterval = 0;
  EXPECT_FLOAT_EQ(m->GetGhostPopIntervalAddedByDistance(), 0.0f);
  EXPECT_TRUE(log.ContainsSubstring("distanceForIncreasesPopInterval must be positive"));
}

// The frame's jobs leave a parked ghost out only while its step would change nothing: one
// moved away, or whose standby place moved, is back there on the next frame, and a dead one
// counts its time, stays where it died and is parked the frame after it goes back to waiting.
TEST_F(GhostSchedule, ParkedGhostsKeepToTheirStandbyPlaceAndADeadOneIsParkedOnceItWaits) {
  using FS = SinglePlayBattleGhostTypeFollow::GhostTypeFollowState;
  GameObject* player = GameObject::Create("Player");
  GameObject::Create("Core")->AddComponent<SinglePlayBattleGhostCore>();  // at rest: nothing pops
  auto* m = GameObject::Create("Ghosts")->AddComponent<Manager>();
  m->ghostTypeFollowNum = 4;
  m->ghostTypeEscapeNum = 3;
  m->Init(nullptr, player);
  m->GameStart();
  // Init was given no battle manager, so the ghost manager's update is called by hand after each
  // engine tick.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::TickFrames(1);
      m->RaceSceneUpdate();
    }
  };
  auto follow = [&](int i) { return m->ghostTypeFollowTransformAccessArray[i]; };
  frames(2);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(follow(i)->position(), Manager::kParkPosition) << i;

  // Two ways for a parked ghost to be out of place: here its transform moves away, and on the next
  // line its standby place moves instead. Either must be noticed by the following frame.
  follow(1)->SetPosition({1, 2, 3});
  m->ghostTypeEscapeStructArray[0].standbyPosition = {5, 6, 7};
  frames(1);
  EXPECT_EQ(follow(1)->position(), Manager::kParkPosition);
  EXPECT_EQ(m->ghostTypeFollowStructArray[1].currentPosition, Manager::kParkPosition);
  EXPECT_EQ(m->ghostTypeEscapeTransformAccessArray[0]->position(), (Vector3{5, 6, 7}));
  EXPECT_EQ(m->ghostTypeEscapeStructArray[0].currentPosition, (Vector3{5, 6, 7}));

  auto& dead = m->ghostTypeFollowStructArray[2];
  follow(2)->SetPosition({10, 0, 0});
  dead.currentState = FS::DEAD;
  // The time starts from zero so that the full dead period is measured below.
  dead.elapsedTimeSinceDead = 0;
  frames(1);
  EXPECT_GT(dead.elapsedTimeSinceDead, 0.0f);
  EXPECT_EQ(dead.currentPosition, (Vector3{10, 0, 0}));
  // Starts at 1 for the frame already run above; the limit of 1000 keeps a ghost that stays dead
  // from looping forever.
  int waited = 1;
  while (dead.currentState == FS::DEAD && waited < 1000) {
    frames(1);
    ++waited;
  }
  ASSERT_EQ(dead.currentState, FS::INACTIVE);
  EXPECT_GE(static_cast<float>(waited) * engine::Time::deltaTime(), SinglePlayBattleGhostTypeFollow::kDeadSeconds);
  EXPECT_EQ(follow(2)->position(), (Vector3{10, 0, 0})) << "parked by the next frame's step";
  frames(1);
  EXPECT_EQ(follow(2)->position(), Manager::kParkPosition);
  EXPECT_EQ(dead.currentPosition, Manager::kParkPosition);
}

TEST(GhostKillBoard, SpriteNumbersWithLeadingZerosAndTheCap) {
  SinglePlayHuntUINumDisplayInSprite d;
  for (int i = 0; i < 10; ++i) d.numSpriteArray.push_back(std::make_shared<engine::Sprite>(std::to_string(i)));
  std::vector<engine::SpriteRenderer*> renderers;
  for (int i = 0; i < 3; ++i) {
    auto* r = GameObject::Create("Num")->AddComponent<engine::SpriteRenderer>();
    d.displayNumSpriteArray.emplace_back(r);
    renderers.push_back(r);
  }
  const std::pair<int, const char*> cases[] = {{0, "000"}, {7, "007"}, {42, "042"}, {999, "999"}, {1000, "999"}};
  for (const auto& [num, shown] : cases) {
    d.SetNum(num);
    // Renderer 0 shows the ones, so the text is read from the last renderer to the first: 42 gives
    // 2, 4 and 0 on renderers 0, 1 and 2, read as 042.
    std::string s = renderers[2]->sprite->name + renderers[1]->sprite->name + renderers[0]->sprite->name;
    EXPECT_EQ(s, shown) << num;
  }
}

class GhostPacer : public testing_support::EngineFixture {
 protected:
  // A straight course along z: points at z = 100, 200, 300 with 200, 100, 0 left to the goal.
  void SetUp() override {
    EngineFixture::SetUp();
    player = GameObject::Create("Player");
    for (int i = 0; i < 3; ++i) {
      auto* p = GameObject::Create("PassPoint")->AddComponent<PassPoint>();
      p->transform()->SetPosition({0, 0, 100.0f * (i + 1)});
      p->passFindingInfoDistanceToGoal = 200.0f - 100.0f * i;
      points.emplace_back(p);
    }
    core = GameObject::Create("Core")->AddComponent<SinglePlayBattleGhostCore>();
    // Course and player are in place before a test calls Init, which each one does itself with its
    // own leads.
    core->allPassPointList = points;
    core->targetPlayer = player;
  }
  GameObject* player = nullptr;
  std::vector<engine::Ref<PassPoint>> points;
  SinglePlayBattleGhostCore* core = nullptr;
};

TEST_F(GhostPacer, JumpsToTheSmallestLeadAndSlowsBeyondTheStoppingLead) {
  core->Init(50, 30, 80);
  core->GameStart();
  // The player 20 ahead of the smallest lead: jump to lead 30 and move on in the same frame.
  core->moveSpeed = 10;
  core->playerDistanceToGoal = 250;
  core->distanceToGoal = 240;
  // Agrees with the two distances above, 250 - 240: the fields are separate, so a test has to keep
  // them consistent.
  core->distanceToPlayer = 10;
  core->Move(0.1f);
  EXPECT_NEAR(core->moveSpeed, 20.0f, 1e-4f);
  // The jump puts the pacer at 250 - 30 = 220. The speed has already risen to 20 when it moves, so
  // 0.1 seconds take off 2 and leave 218; the old speed of 10 would have taken off only 1.
  EXPECT_NEAR(core->distanceToGoal, 250.0f - 30.0f - 2.0f, 1e-4f);
  // At the stopping lead the speed falls by 5 a second.
  core->distanceToPlayer = 80;
  core->Move(1.0f);
  EXPECT_NEAR(core->moveSpeed, 15.0f, 1e-4f);
}

TEST_F(GhostPacer, StaysOnTheLastPointInsteadOfTheOriginAndStopsOnAShortWarp) {
  core->Init(50, 30, 80);
  core->distanceToGoal = -25;  // past the last baked distance
  core->SetPosition();
  EXPECT_EQ(core->transform()->position(), (Vector3{0, 0, 300}));
  // From the middle one of three points the warp has too little course left, so the pacer ends its
  // run and keeps the last point as the player's target.
  core->passPointListCurrentIndex = 1;
  core->PlayerWarpStart();
  EXPECT_TRUE(core->isGameEnd);
  EXPECT_EQ(core->previousPlayerTargetPassPoint.get(), points.back().get());
}

TEST_F(GhostPacer, CourseOutPausesItExceptInObserveMode) {
  core->Init(50, 30, 80);
  core->GameStart();
  core->PlayerCourseOutStart();
  EXPECT_EQ(core->currentState, SinglePlayBattleGhostCore::GhostCoreState::WAIT);
  core->PlayerCourseOutEnd();
  EXPECT_EQ(core->currentState, SinglePlayBattleGhostCore::GhostCoreState::RUN);
  // The flag is read by GameStart, so it is set before the second start. In the observing state a
  // course-out leaves the pacer as it is.
  core->npcObserveModeWithoutScene = true;
  core->GameStart();
  core->PlayerCourseOutStart();
  EXPECT_EQ(core->currentState, SinglePlayBattleGhostCore::GhostCoreState::NPC_OBSERVE_MODE);
}

}  // namespace
