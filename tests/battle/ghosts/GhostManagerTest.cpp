/*
 * Runs the ghost manager inside a hunt started by the battle fixture and checks numbering, pops,
 * kills and the kill counts. Every test begins with StartHunt, which fills in pool sizes and
 * course before the battle starts. After that the tests call the manager's pop, timer and hit
 * methods directly, or write to its records to reach a state quickly. Records, transforms and
 * colliders describe the same ghosts, so a change made through one is checked in the others. The
 * last test takes the whole path instead, from the wand's trigger through physics to the counted
 * kill.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/ghosts/SinglePlayBattleGhostCollider.h"
#include "battle/ghosts/SinglePlayBattleGhostCore.h"
#include "battle/ghosts/SinglePlayBattleGhostManager.h"
#include "engine/Find.h"
#include "engine/Prefab.h"
#include "engine/render/ParticleSystem.h"
#include "race/course/PassPoint.h"

using engine::GameObject;
using engine::Vector3;
using Manager = SinglePlayBattleGhostManager;
using FS = SinglePlayBattleGhostTypeFollow::GhostTypeFollowState;
using ES = SinglePlayBattleGhostTypeEscape::GhostTypeEscapeState;

namespace {

// A hunt set up by the battle manager with the shipped ghost manager and ghost templates, on
// a straight course for the pacer and with the pools at their usual sizes (1, 30, 10).
class GhostManagerTest : public battle_test::BattleFixture {
 protected:
  // Order matters here: the pool sizes, the pass points and the player are set first, because
  // StartBattle brings the manager to isInit and the pools are built from those numbers.
  void StartHunt() {
    const engine::Prefab* prefab = engine::Prefab::Load("templates/battle/PF_SinglePlayBattleGhostManager");
    ASSERT_NE(prefab, nullptr);
    ghosts = engine::Instantiate(*prefab)->GetComponent<Manager>();
    ASSERT_NE(ghosts, nullptr);
    ghosts->ghostTypeBossNum = 1;
    ghosts->ghostTypeFollowNum = 30;
    ghosts->ghostTypeEscapeNum = 10;
    core = engine::FindObjectOfType<SinglePlayBattleGhostCore>();
    ASSERT_NE(core, nullptr);
    for (int i = 0; i < 4; ++i) {
      auto* p = GameObject::Create("PassPoint")->AddComponent<PassPoint>();
      p->transform()->SetPosition({0, 0, 100.0f * (i + 1)});
      // The points lie at z = 100 to 400 with 300, 200, 100 and 0 left to the goal, so the
      // distance falls along the list and ends at zero.
      p->passFindingInfoDistanceToGoal = 300.0f - 100.0f * i;
      core->allPassPointList.emplace_back(p);
    }
    core->targetPlayer = GameObject::FindWithTag("Player");
    StartBattle(RaceType::HUNT);
    ASSERT_TRUE(ghosts->isInit);
  }
  // Pops exactly n normal (or rare) ghosts.
  void PopFollow(int n) {
    // Equal minimum and maximum leave the random draw a single possible result, and the rule that
    // forces a maximum after a minimum changes nothing either.
    ghosts->ghostTypeFollowPopNumMin = ghosts->ghostTypeFollowPopNumMax = n;
    ghosts->PopGhostTypeFollow();
  }
  void PopEscape(int n) {
    ghosts->ghostTypeEscapePopNumMin = ghosts->ghostTypeEscapePopNumMax = n;
    ghosts->PopGhostTypeEscape();
  }
  // The id must belong to a ghost of this hunt, since the collider object is used right after the
  // check.
  SinglePlayBattleGhostCollider& ColliderOf(int id) {
    GameObject* c = ghosts->GetGhostColliderObjectByID(id);
    EXPECT_NE(c, nullptr) << id;
    return *c->GetComponent<SinglePlayBattleGhostCollider>();
  }

  Manager* ghosts = nullptr;
  SinglePlayBattleGhostCore* core = nullptr;
};

TEST_F(GhostManagerTest, GhostsAreNumberedBossFirstAndAnsweredByTheirIds) {
  StartHunt();
  ASSERT_EQ(ghosts->allGhostList.size(), 41u);
  ASSERT_EQ(ghosts->allGhostColliderList.size(), 41u);
  // Ids start at 1 and list positions at 0, so ghost id sits at id - 1: the boss at 0, normal
  // ghosts 2 to 31 at 1 to 30, rare ones 32 to 41 at 31 to 40.
  for (int id = 1; id <= 41; ++id) {
    EXPECT_EQ(ghosts->allGhostList[static_cast<size_t>(id - 1)]->name(), "Ghost_" + std::to_string(id));
    EXPECT_EQ(ghosts->GetGhostColliderObjectByID(id)->name(), Manager::kColliderName);
    EXPECT_EQ(ghosts->GetGhostColliderObjectByID(id)->transform()->parent(),
              ghosts->allGhostList[static_cast<size_t>(id - 1)]->transform());
  }
  EXPECT_EQ(ghosts->ghostTypeEscapeStructArray.back().id, 41) << "the 10th rare ghost";

  // The rows take the first and last id of each kind, where an error of one in the ranges would
  // give the wrong type.
  const struct {
    int id;
    BattleGhostType type;
    bool dead;
  } table[] = {
      {1, BattleGhostType::BOSS, false},  // the boss is never reported dead
      {2, BattleGhostType::FOLLOW, true},  // parked ghosts count as dead
      {31, BattleGhostType::FOLLOW, true},
      {32, BattleGhostType::ESCAPE, true},
      {41, BattleGhostType::ESCAPE, true},
  };
  for (const auto& row : table) {
    EXPECT_EQ(ghosts->GetGhostTypeByID(row.id), row.type) << row.id;
    EXPECT_EQ(ghosts->IsGhostDead(row.id), row.dead) << row.id;
  }
  // An id that no ghost has is answered as not dead and at the zero position, so callers cannot
  // tell it from a living ghost at the origin.
  EXPECT_FALSE(ghosts->IsGhostDead(99));
  EXPECT_EQ(ghosts->GetGhostPositionByID(99), Vector3{});

  // The boss waits at the pacer, the others far away.
  EXPECT_EQ(ghosts->allGhostList[0]->transform()->position(), core->transform()->position());
  EXPECT_EQ(ghosts->allGhostList[1]->transform()->position(), Manager::kParkPosition);
  EXPECT_EQ(ghosts->allGhostList[40]->transform()->position(), Manager::kParkPosition);
}

TEST_F(GhostManagerTest, APopTakesParkedGhostsBehindTheBossAndAFullPoolPopsNothing) {
  StartHunt();
  RunFrames(2);
  engine::Transform* boss = ghosts->allGhostList[0]->transform();
  PopFollow(3);
  // The pop fills the lowest free slots, so exactly records 0 to 2 are out and the rest must be
  // untouched.
  for (int i = 0; i < 30; ++i) {
    const auto& g = ghosts->ghostTypeFollowStructArray[static_cast<size_t>(i)];
    if (i >= 3) {
      EXPECT_EQ(g.currentState, FS::INACTIVE) << i;
      continue;
    }
    EXPECT_EQ(g.currentState, FS::APPEAR) << i;
    EXPECT_FLOAT_EQ(g.lifetime, 10.0f);
    EXPECT_FLOAT_EQ(g.elapsedTimeSinceDead, 0.0f);
    engine::Transform* t = ghosts->ghostTypeFollowTransformAccessArray[i];
    const Vector3 away = t->position() - boss->position();
    // The ghost appears one unit from the boss. The negative dot product puts it on the boss's
    // rear side, and 0.999 allows it to face less than 3 degrees off the line leading away.
    EXPECT_NEAR(away.magnitude(), 1.0f, 1e-4f) << i;
    EXPECT_LT(Vector3::Dot(away, boss->forward()), 0.0f) << "behind the boss, towards the player";
    EXPECT_GT(Vector3::Dot(t->forward(), away.normalized()), 0.999f) << "facing away from the boss";
    // Scale zero is where the growth in the APPEAR state starts from.
    EXPECT_EQ(t->localScale(), Vector3{});
    EXPECT_TRUE(ghosts->GetGhostColliderObjectByID(g.id)->activeSelf());
  }

  // Every normal ghost out: a pop due takes none and moves none.
  for (auto& g : ghosts->ghostTypeFollowStructArray) g.currentState = FS::FOLLOW;
  // The positions are kept because the states alone would not show a ghost that was moved but left
  // in FOLLOW.
  std::vector<Vector3> before;
  for (int i = 0; i < 30; ++i) before.push_back(ghosts->ghostTypeFollowTransformAccessArray[i]->position());
  PopFollow(2);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(ghosts->ghostTypeFollowStructArray[static_cast<size_t>(i)].currentState, FS::FOLLOW) << i;
    EXPECT_EQ(ghosts->ghostTypeFollowTransformAccessArray[i]->position(), before[static_cast<size_t>(i)]) << i;
  }
}

// The timers run out and restart whatever the pacer does; ghosts pop only while it moves at
// 0.1 or more, also while it waits out a warp with its last speed.
TEST_F(GhostManagerTest, PopsComeDueOnlyWhileThePacerMoves) {
  StartHunt();
  RunFrames(2);
  ghosts->ghostTypeFollowPopNumMin = ghosts->ghostTypeFollowPopNumMax = 2;
  ghosts->ghostTypeEscapePopNumMin = ghosts->ghostTypeEscapePopNumMax = 0;
  // 0.09 and 0.1 sit on either side of the speed limit. The warping row has to stay last, because
  // nothing here ends the warp again.
  const struct {
    float speed;
    bool warping;
    int popped;
  } table[] = {{0.0f, false, 0}, {0.09f, false, 0}, {0.1f, false, 2}, {20.0f, true, 2}};
  for (const auto& row : table) {
    // Returns the ghosts popped by the previous row to the pool, so that each row counts only its
    // own pops.
    for (auto& g : ghosts->ghostTypeFollowStructArray) g.currentState = FS::INACTIVE;
    core->moveSpeed = row.speed;
    if (row.warping) core->PlayerWarpStart();
    // With the elapsed time already at the interval, the next update is certain to find a pop due.
    // The timer then restarts at 0, without carrying over the extra 0.02.
    ghosts->elapsedTimeAfterGhostTypeFollowPop = ghosts->currentGhostTypeFollowPopInterval;
    ghosts->UpdateGhostPop(0.02f);
    int popped = 0;
    for (const auto& g : ghosts->ghostTypeFollowStructArray) popped += g.currentState == FS::APPEAR ? 1 : 0;
    EXPECT_EQ(popped, row.popped) << row.speed;
    EXPECT_FLOAT_EQ(ghosts->elapsedTimeAfterGhostTypeFollowPop, 0.0f) << "the interval restarts";
    EXPECT_GE(ghosts->currentGhostTypeFollowPopInterval, ghosts->ghostTypeFollowPopIntervalMin);
  }
}

TEST_F(GhostManagerTest, AHitKillsANormalOrRareGhostButTheBossShrugsItOff) {
  StartHunt();
  RunFrames(2);
  PopFollow(1);
  PopEscape(1);
  const int normal = ghosts->ghostTypeFollowStructArray[0].id;
  const int rare = ghosts->ghostTypeEscapeStructArray[0].id;
  ASSERT_EQ(ghosts->ghostTypeFollowStructArray[0].currentState, FS::APPEAR);
  // Drops the sounds queued so far, so the counts below come from the hits alone.
  audio->seQueue.clear();

  // The boss: no sound, no count, its collider stays.
  ghosts->BulletHitsGhost(ColliderOf(BattleGhostField::kBossGhostID));
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_1PBattle_Hit), 0);
  EXPECT_TRUE(ghosts->GetGhostColliderObjectByID(BattleGhostField::kBossGhostID)->activeSelf());
  EXPECT_EQ(battle->numOfKillForNormalGhost + battle->numOfKillForSeekerGhost, 0);

  // A normal ghost still growing in dies and counts: its sound, collider off, die effect.
  ghosts->BulletHitsGhost(ColliderOf(normal));
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_1PBattle_Hit), 1);
  EXPECT_EQ(ghosts->ghostTypeFollowStructArray[0].currentState, FS::DEAD);
  EXPECT_FALSE(ghosts->GetGhostColliderObjectByID(normal)->activeSelf());
  GameObject* fx = nullptr;
  // The callback returns true until the effect is found, so the first object with that name is
  // kept.
  ghosts->allGhostList[static_cast<size_t>(normal - 1)]->VisitHierarchy(true, [&](GameObject* go) {
    if (go->name() == Manager::kDieEffectName) fx = go;
    return fx == nullptr;
  });
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->GetComponent<engine::ParticleSystem>()->isPlaying());
  EXPECT_TRUE(ghosts->IsGhostDead(normal));
  EXPECT_EQ(battle->numOfKillForNormalGhost, 1);

  // The two kinds have separate kill counts, so the normal count stays at 1. The sound queue was
  // not cleared in between, hence 2 hit sounds in total.
  ghosts->BulletHitsGhost(ColliderOf(rare));
  EXPECT_EQ(ghosts->ghostTypeEscapeStructArray[0].currentState, ES::DEAD);
  EXPECT_EQ(battle->numOfKillForSeekerGhost, 1);
  EXPECT_EQ(battle->numOfKillForNormalGhost, 1);
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_1PBattle_Hit), 2);
}

// Through physics: the wand's plain bullet meets a grown normal ghost hovering before it.
TEST_F(GhostManagerTest, AWandBulletKillsAGhostThroughItsHitCollider) {
  StartHunt();
  RunFrames(2);
  PopFollow(1);
  auto& g = ghosts->ghostTypeFollowStructArray[0];
  engine::Transform* t = ghosts->ghostTypeFollowTransformAccessArray[0];
  g.currentState = FS::FOLLOW;
  g.moveSpeedMax = 0;  // no push: it stays where it is put
  // The pop left the scale at zero, and setting FOLLOW by hand skips the growth, so the full size
  // has to be given here too.
  t->SetLocalScale({1, 1, 1});
  engine::Transform* muzzle = bullets->fireBulletPositionObject->transform();
  t->SetPosition(muzzle->position() + muzzle->forward() * 12.0f);

  WandTrigger(true);
  // Waits at most 216 frames, three seconds at 72 frames a second, which is well within the 10
  // seconds of life a pop gives.
  ASSERT_TRUE(RunUntil([&] { return g.currentState == FS::DEAD; }, 72 * 3));
  EXPECT_FALSE(ghosts->GetGhostColliderObjectByID(g.id)->activeSelf());
  EXPECT_EQ(battle->numOfKillForNormalGhost, 1);
}

}  // namespace
