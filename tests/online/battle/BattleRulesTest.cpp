// The battle's rules that need no room: scores and ranks, the score text's parsing, the round
// clock, the laser's geometry, the rows, ghosts' steering and states, the partner's search and
// directions, the lock-on's charge and the wand's reload.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Worksheet.h"
#include "online/battle/EnemyCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/Prefab.h"
#include "engine/render/Renderer.h"
#include "flight/magic/MagicGageManager.h"
#include "flight/move/FlightLookup.h"
#include "flight/respawn/RestartPointSource.h"
#include "online/battle/MultiBattleEnemyLarge.h"
#include "online/battle/MultiBattleEnemyMedium.h"
#include "core/masterdata/MultiBattleItemStatus.h"
#include "online/battle/MultiBattleLockOnGuidedBulletManager.h"
#include "online/battle/MultiBattleLockOnManager.h"
#include "online/battle/MultiBattleMagicBulletFiredBullet.h"
#include "online/battle/MultiBattleMagicBulletManager.h"
#include "online/battle/MultiBattlePartner.h"
#include "online/battle/MultiBattleSceneManager.h"
#include "online/battle/MultiPlayerMapManager.h"
#include "online/battle/NetworkAttackObject.h"
#include "online/battle/NetworkPickupObject.h"
#include "online/battle/PlayerUIController.h"
#include "support/EngineFixture.h"

namespace {

using Score = MultiBattleSceneManager::Score;
using engine::Vector3;

// Checks each rule on its own, with rows, strings and scene objects made by hand. The simplest
// cases call static functions and compare their results. The others add a component to a fresh
// object, call its Init and read its public fields back. Where time matters, RunFrames moves it on
// at 72 frames a second, so 72 + 36 frames stand for 1.5 s. Ghosts come from MakeGhost, here with
// an empty player list, so that no target moves them while they are measured. LockOnTest adds a
// manager and a held grip for the charge.
class BattleRulesTest : public testing_support::EngineFixture {};

// Equal scores share a rank and the next lower score takes the next number, so 800, 800, 300 gives
// 1, 1, 2 and not 1, 1, 3. The rows need not come sorted: in the third case 100 stands first and
// still gets rank 3. Ranks are written into the rows, and the total is the return value.
TEST_F(BattleRulesTest, RanksAreDenseOverTheListedScores) {
  struct Case {
    std::vector<int> scores;
    std::vector<int> ranks;
    int total;
  };
  const std::vector<Case> cases = {
      {{800, 800, 300}, {1, 1, 2}, 1900},
      {{0, 0}, {1, 1}, 0},
      {{100, 400, 300, 400}, {3, 1, 2, 1}, 1200},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int, Score>> rows;
    std::vector<int> listed;
    for (size_t i = 0; i < c.scores.size(); ++i) {
      Score s;
      s.score = c.scores[i];
      rows.emplace_back(static_cast<int>(i) + 1, s);
      // The list carries the same numbers as the rows' keys, so here every row takes part in the
      // total and the ranking.
      listed.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(MultiBattleSceneManager::CalcuTotalScoreAndRank(rows, listed), c.total);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].second.rank, c.ranks[i]) << "score " << c.scores[i];
  }
  std::vector<std::pair<int, Score>> none;
  // With no rows and nobody listed the total is 0.
  EXPECT_EQ(MultiBattleSceneManager::CalcuTotalScoreAndRank(none, {}), 0);
}

// Five kills go in, but the counters add up to four and the score to 1300: a kind outside the
// known ones, here 7, is ignored without an error.
TEST_F(BattleRulesTest, KillsCountByTheGhostsKind) {
  Score s;
  for (int kind : {0, 0, 2, 1, 7}) s.AddKillCount(kind);
  EXPECT_EQ(s.largeEnemyKillCount, 2);
  EXPECT_EQ(s.mediumEnemyKillCount, 1);
  EXPECT_EQ(s.smallEnemyKillCount, 1);
  EXPECT_EQ(s.score, 100 + 100 + 800 + 300);
  // Set to a value that a fresh score would not show by chance, so that the last check can tell a
  // kept rank from a cleared one.
  s.rank = 4;
  s.Reset();
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(s.hp, 3);
  EXPECT_EQ(s.rank, 4) << "a reset keeps the rank";
}

// An entry ends with a slash and its fields are parted by commas. The output vector is filled anew
// by each call: it holds two entries after the second call and one after the third, with nothing
// left over from before.
TEST_F(BattleRulesTest, TheScoreTextSplitsIntoBoundedEntries) {
  std::vector<std::vector<std::string>> e;
  ASSERT_TRUE(PlayerUIController::SplitScoreText("Player_1,2,0,1,1000,1/Player_2,0,0,0,0,2/", 8, e));
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0], (std::vector<std::string>{"Player_1", "2", "0", "1", "1000", "1"}));
  EXPECT_EQ(e[1][5], "2");
  // More entries than the limit is no failure: the call still returns true and the first two are
  // kept.
  ASSERT_TRUE(PlayerUIController::SplitScoreText("a/b/c/d/", 2, e));
  EXPECT_EQ(e.size(), 2u) << "entries beyond the rows are not shown";
  ASSERT_TRUE(PlayerUIController::SplitScoreText("Player_1,1/trailing", 8, e));
  EXPECT_EQ(e.size(), 1u) << "the part after the last / is no entry";
  // One byte over the limit is enough for the whole text to be refused, whatever it holds.
  EXPECT_FALSE(PlayerUIController::SplitScoreText(std::string(PlayerUIController::kMaxScoreTextBytes + 1, '/'), 8, e));
}

TEST_F(BattleRulesTest, TheRoundClockSurvivesTheServerTimestampsWrap) {
  // The arguments are now and then the start stamp, both in milliseconds.
  EXPECT_EQ(MultiBattleSceneManager::RoundTimeBetween(5000, 2000), 3000);
  // Stamped 100 ms before the wrap, read 150 ms after it.
  const int stamp = static_cast<int>(static_cast<uint32_t>(0xFFFFFFFFu - 99u));
  // As a signed int the stamp is -100. Subtracting in 32 bits carries over the wrap: 150 - (-100)
  // = 250. Comparing the two as plain unsigned numbers would put the start far in the future.
  EXPECT_EQ(MultiBattleSceneManager::RoundTimeBetween(150u, stamp), 250);
}

// The mesh is 21 rings of 4 vertices (84) joined by 20 segments of 12 indices (240). A vertex's
// index is therefore 4 * ring + its place in the ring, which the checks below rely on.
TEST_F(BattleRulesTest, TheLaserMeshHas84VerticesAnd240Indices) {
  auto mesh = NetworkAttackObject::BuildLaserMesh(2, 10, 10);
  ASSERT_EQ(mesh->vertices.size(), 84u);
  ASSERT_EQ(mesh->uv.size(), 84u);
  ASSERT_EQ(mesh->triangles.size(), 240u);
  EXPECT_EQ(mesh->triangles[0], 0);
  // Index 5 is vertex 1 of ring 1, so the first triangle already spans two rings.
  EXPECT_EQ(mesh->triangles[1], 5);
  EXPECT_EQ(mesh->triangles[239], 4 * 19 + 3);
  EXPECT_NEAR(mesh->vertices[1].x, 2, 1e-5);  // ring 0, top radius
  EXPECT_NEAR(mesh->vertices[2].x, 10, 1e-5);
  EXPECT_NEAR(mesh->vertices[2].y, -10, 1e-5);
  // Vertex 81 is 4 * 20 + 1, the twin of vertex 1. The last ring lies on the first but has
  // vertices of its own, so that its texture coordinate can run on instead of jumping back.
  EXPECT_NEAR(mesh->vertices[81].x, 2, 1e-4) << "ring 20 closes the circle on ring 0";
  EXPECT_NEAR(mesh->vertices[81].z, 0, 1e-4);
  // (20 + 0.5) / 20 = 1.025: this vertex sits half a segment further along the texture than its
  // ring.
  EXPECT_NEAR(mesh->uv[4 * 20].x, 1.025f, 1e-5);
  // Extents are half sizes, so a length of 10 gives 5.
  EXPECT_NEAR(mesh->bounds.extents.y, 5, 1e-4);
}

TEST_F(BattleRulesTest, TheLaserHitsAlongItsWholeWideningBeam) {
  // The shipped laser row: 2 wide at the wand, 10 at its end, 40 long.
  const engine::Prefab* t = engine::Prefab::Load("templates/online/PF_MultiplayerItem_Laser");
  ASSERT_NE(t, nullptr);
  engine::GameObject* laser = engine::Instantiate(*t);
  auto* attack = laser->GetComponent<NetworkAttackObject>();
  ASSERT_NE(attack, nullptr);
  // The status is set before the mesh is built, and the length is asserted in between, because the
  // hit cases below are worked out for a beam of 40.
  attack->SetAttackObjectStatus();
  ASSERT_FLOAT_EQ(attack->laserLengthNum, 40);
  attack->MakeLaserMesh();
  struct Case {
    Vector3 at;  // a ghost's trigger (radius 2.5), in the beam's own frame (it runs along -y)
    bool hit;
  };
  // The beam's radius at depth d is 2 + 8 * d / 40. At 36 that is 9.2, which holds a centre at x =
  // 9. At 2 it is 2.4: a ghost at z = 4 reaches in to 1.5 and touches, one at z = 6 reaches only
  // to 3.5 and does not. At depth 43 the ghost's near side is at 40.5, past the end.
  const Case cases[] = {
      {{0, -30, 0}, true},   // far along the axis
      {{9, -36, 0}, true},   // in the wide end, off the axis
      {{0, -2, 4}, true},    // beside the narrow end, touching it
      {{0, -2, 6}, false},   // beside the narrow end, clear of it
      {{0, -43, 0}, false},  // past the end
  };
  std::vector<engine::GameObject*> ghosts;
  for (const Case& c : cases) {
    auto* g = engine::GameObject::Create("Ghost");
    g->transform()->SetPosition(c.at);
    g->AddComponent<engine::SphereCollider>()->radius = 2.5f;
    g->GetComponent<engine::SphereCollider>()->isTrigger = true;
    auto* rb = g->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the ghost stays exactly where its case puts it while the
    // frames run.
    rb->isKinematic = true;
    rb->useGravity = false;
    g->AddComponent<EnemyCollider>();
    ghosts.push_back(g);
  }
  // One ghost at a time, so each log line is its own.
  for (size_t i = 0; i < ghosts.size(); ++i) {
    for (size_t j = 0; j < ghosts.size(); ++j) ghosts[j]->SetActive(i == j);
    // The log line names the laser but not the ghost, so a line left from the case before would
    // count as a hit for this one.
    log.Clear();
    RunFrames(2);
    // The hit is seen only through this log text, so rewording the collider's message means
    // changing it here too.
    EXPECT_EQ(log.Contains("EnemyCollider Trigger Enter = " + laser->name()), cases[i].hit)
        << cases[i].at.x << ", " << cases[i].at.y << ", " << cases[i].at.z;
  }
}

TEST_F(BattleRulesTest, RowsReadTheirWorksheetsAndTheShippedOnesExist) {
  auto sheet = engine::Worksheet::FromRows("PARAM_MultiBattleSettings", {"itemName", "RoundMaxTime", "LaserType", "BombSelectPer", "LaserSelectPer"},
                                           {{"MultiBattleSettings", "120", "1.9", "45", "60"}});
  MultiBattleSettings row;
  ASSERT_TRUE(row.UpdateStats(sheet));
  // The cell is in seconds and the field in milliseconds: 120 becomes 120000.
  EXPECT_FLOAT_EQ(row.roundMaxTime, 120000);
  // The row keeps the fraction as read; cutting it off is left to whoever uses the value.
  EXPECT_EQ(static_cast<int>(std::trunc(row.laserType)), 1) << "1.9 is the cone";
  MultiBattleSettings shipped = MultiBattleSettings::Stored();
  EXPECT_FLOAT_EQ(shipped.roundMaxTime, 180000);
  EXPECT_FLOAT_EQ(shipped.laserType, 1);
  EXPECT_FLOAT_EQ(shipped.bombSelectPer, 45);
  EXPECT_FLOAT_EQ(shipped.laserSelectPer, 60);
  // Only lower bounds are checked for the items, so their shipped values can be tuned without
  // touching this test.
  for (const char* kind : {"Bomb", "Laser", "LockOn", "MagicBullet", "RaceBullet"}) {
    auto r = MultiBattleItemStatus::Stored(kind);
    EXPECT_GT(r.BulletVelocity, 0) << kind;
    EXPECT_GE(r.Damage, 1) << kind;
  }
  // A broken cell leaves the row as it was.
  auto broken = engine::Worksheet::FromRows("PARAM_MultiBattleSettings", {"itemName", "RoundMaxTime", "LaserType", "BombSelectPer", "LaserSelectPer"},
                                            {{"MultiBattleSettings", "soon", "1", "45", "60"}});
  // One cell that is no number fails the whole update, and the round time read from the good sheet
  // is still there.
  EXPECT_FALSE(row.UpdateStats(broken));
  EXPECT_FLOAT_EQ(row.roundMaxTime, 120000);
}

TEST_F(BattleRulesTest, TheNearestRestartPointIsTheFirstOfEquals) {
  auto* go = engine::GameObject::Create("Map");
  auto* map = go->AddComponent<MultiPlayerMapManager>();
  EXPECT_EQ(map->GetRestartTransform(Vector3{}), nullptr) << "no restart point: none, the respawn keeps its fallback";
  // The first two points are both 10 units from the origin, so the order in which they enter the
  // array decides between them.
  for (Vector3 p : {Vector3{10, 0, 0}, Vector3{-10, 0, 0}, Vector3{0, 0, 30}}) {
    auto* point = engine::GameObject::Create("Restart");
    point->transform()->SetPosition(p);
    map->restartPositionArray.push_back(point);
  }
  EXPECT_EQ(map->GetRestartTransform(Vector3{}), map->restartPositionArray[0]->transform());
  // From z = 25 the third point is 5 units away and the other two about 27.
  EXPECT_EQ(map->GetRestartTransform(Vector3{0, 0, 25}), map->restartPositionArray[2]->transform());
  // The respawn finds the map as its restart-point source and takes the point nearest the rig
  // (the map was not such a source, so a battle respawn left the player where it fell).
  auto* rig = engine::GameObject::Create("Rig");
  rig->SetTag("Player");
  rig->transform()->SetPosition({0, 0, 25});
  // The lookup asks for the interface and not for the map's class, which is what ties the respawn
  // to any map that implements it.
  auto source = FindInterface<RestartPointSource>();
  ASSERT_TRUE(source) << "the respawn finds no restart points in the battle";
  // This overload is given no position: it has to find the rig itself, whose place at z = 25 makes
  // the third point the nearest.
  EXPECT_EQ(source->GetRestartTransform(), map->restartPositionArray[2]->transform());
}

// A ghost over a list of players, owned here.
template <class G>
G* MakeGhost(Vector3 at, const PlayerListOwner& players) {
  // The ghost's class is a template parameter, so the chasing and the fleeing ghost are set up in
  // exactly the same way.
  auto* go = engine::GameObject::Create("PF_MultiplayerEnemyTest");
  go->transform()->SetPosition(at);
  auto* g = go->AddComponent<G>();
  g->Init(players.Ref());
  g->SetIsMineInNetworkView(true);
  return g;
}

// The cases close in on the limit from both sides: at 2.4 degrees off the ghost keeps still, at
// 2.6 it turns. Without such a dead zone it would keep swinging around its target.
TEST_F(BattleRulesTest, AGhostStopsTurningInsideHalfItsFacingWindow) {
  RunFrames(1);  // a frame's time for the steps
  struct Case {
    float degrees;
    bool turns;
  };
  for (const Case c : {Case{2.4f, false}, Case{2.6f, true}, Case{-2.6f, true}, Case{45, true}}) {
    PlayerSyncControllerList none;
    PlayerListOwner noneOwner{none};
    auto* g = MakeGhost<MultiBattleEnemyLarge>({0, 0, 0}, noneOwner);
    const float r = c.degrees * 3.14159265f / 180.0f;
    // The target lies 20 units off at the given bearing, counted from +z, the way a new ghost
    // faces, with positive angles towards +x.
    g->FaceTheDirectionOfTheTargetPosition({20 * std::sin(r), 0, 20 * std::cos(r)});
    EXPECT_EQ(g->rotationYSpeed != 0, c.turns) << c.degrees;
    if (c.turns) {
      EXPECT_EQ(g->rotationYSpeed > 0, c.degrees > 0) << "a point to the right turns right";
    }
  }
  // Turning back the other way starts from 0, not from the old speed.
  PlayerSyncControllerList none;
  PlayerListOwner noneOwner{none};
  auto* g = MakeGhost<MultiBattleEnemyLarge>({0, 0, 0}, noneOwner);
  // A fast turn to the right, followed by a single step towards a point on the left. Had the old
  // speed been carried over, one step could not have brought it below 0.
  g->rotationYSpeed = 200;
  g->FaceTheDirectionOfTheTargetPosition({-20, 0, 1});
  EXPECT_LT(g->rotationYSpeed, 0);
  // The bound also shows that the new turn begins with one step's worth of speed and not with a
  // full -200.
  EXPECT_GT(g->rotationYSpeed, -10);
}

TEST_F(BattleRulesTest, AGhostWithoutPlayersStandsAndSpeedSettlesNearItsMaximum) {
  PlayerSyncControllerList none;
  PlayerListOwner noneOwner{none};
  auto* g = MakeGhost<MultiBattleEnemyLarge>({0, 0, 0}, noneOwner);
  // These frames also leave a frame time behind, which the direct Acceleration calls below need in
  // order to change the speed.
  RunFrames(30);
  EXPECT_TRUE(g->IsCurrentState(MultiBattleEnemyLargeState::STAND));
  EXPECT_FALSE(g->IsActionStart);
  EXPECT_EQ(g->transform()->position(), Vector3(0, 0, 0));
  // Pushing straight ahead settles at about the maximum (10 for the chasing ghost, 15 fleeing).
  for (int i = 0; i < 72 * 10; ++i) g->Acceleration();
  EXPECT_NEAR(g->moveVector.magnitude(), 10, 0.6);
  auto* m = MakeGhost<MultiBattleEnemyMedium>({0, 0, 0}, noneOwner);
  for (int i = 0; i < 72 * 10; ++i) m->Acceleration();
  EXPECT_NEAR(m->moveVector.magnitude(), 15, 0.8);
}

// Slow and stun follow the same pattern: a second call while the first still runs adds its
// duration, and when the sum is used up the ghost goes back to standing.
TEST_F(BattleRulesTest, ASlowOrStunWhileItRunsExtendsItAndSlowHalvesTheSpeed) {
  RunFrames(1);
  PlayerSyncControllerList none;
  PlayerListOwner noneOwner{none};
  auto* g = MakeGhost<MultiBattleEnemyLarge>({0, 0, 0}, noneOwner);
  g->ReceiveSlow(1.0f, 0.5f);
  EXPECT_TRUE(g->IsCurrentState(MultiBattleEnemyLargeState::SLOW));
  EXPECT_TRUE(g->isSlowEffectIsActive());
  g->ReceiveSlow(1.0f, 0.5f);
  EXPECT_FLOAT_EQ(g->slowDurationTimeNum, 2.0f) << "the second slow adds to the first";
  // Called directly, with no frames run, so the speed settles without using up the two seconds of
  // slow.
  for (int i = 0; i < 72 * 5; ++i) g->Acceleration();
  EXPECT_NEAR(g->moveVector.magnitude(), 5, 0.5) << "a factor of 0.5 halves the top speed";
  // 108 frames are 1.5 s: past the end of the first slow alone, before the end of both together.
  RunFrames(72 + 36);
  EXPECT_TRUE(g->IsCurrentState(MultiBattleEnemyLargeState::SLOW)) << "still slowed after 1.5 s";
  // Now 2.5 s in all, beyond the summed 2 s.
  RunFrames(72);
  EXPECT_TRUE(g->IsCurrentState(MultiBattleEnemyLargeState::STAND));
  // The factor has to return to 1 with the state, or the ghost would stay slow while it stands.
  EXPECT_FLOAT_EQ(g->buffMaxSpeedFactor, 1);
  g->ReceiveStun(1.0f);
  g->ReceiveStun(1.0f);
  EXPECT_FLOAT_EQ(g->stanDurationTimeNum, 2.0f);
  RunFrames(72 + 36);
  EXPECT_TRUE(g->IsCurrentState(MultiBattleEnemyLargeState::STUN));
  RunFrames(72);
  EXPECT_TRUE(g->IsCurrentState(MultiBattleEnemyLargeState::STAND));
  EXPECT_FALSE(g->isStunEffectIsActive());
}

TEST_F(BattleRulesTest, ThePartnersDirectionsAndItsSearchRange) {
  auto* from = engine::GameObject::Create("Player");
  struct Case {
    Vector3 ghost;
    MultiBattlePartner::GhostDirectionKey key;
  };
  using K = MultiBattlePartner::GhostDirectionKey;
  const float t30 = std::tan(30 * 3.14159265f / 180);
  // Besides the plain axes, the cases fix who wins at exactly 45 degrees: front and back win over
  // the side, front wins over up, and up wins over right. The first ghost is 30 degrees above the
  // horizon and still counts as in front.
  const std::vector<Case> cases = {
      {{0, 10 * t30, 10}, K::FRONT}, {{0, 10, 0}, K::UP},       {{10, 0, 0}, K::RIGHT},   {{-10, 0, 0}, K::LEFT},
      {{10, 0, 10}, K::FRONT},       {{10, 0, -10}, K::BACK},   {{0, -10, 0}, K::UNDER},  {{0, 10, 10}, K::FRONT},
      {{10, 10, 0}, K::UP},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MultiBattlePartner::GetDirectionOfGhost(*from->transform(), c.ghost), c.key) << c.ghost.x << "," << c.ghost.y << "," << c.ghost.z;

  PlayerSyncControllerList none;
  PlayerListOwner noneOwner{none};
  auto* near = MakeGhost<MultiBattleEnemyLarge>({0, 0, 50}, noneOwner);
  auto* partnerObject = engine::GameObject::Create("PF_MultiBattlePartner");
  auto* partner = partnerObject->AddComponent<MultiBattlePartner>();
  partner->Init(nullptr, from, from, true, {near});
  EXPECT_EQ(partner->GetNearestGhostInSearchRange(), near) << "exactly 50 units is announced";
  near->transform()->SetPosition({0, 0, 50.01f});
  EXPECT_EQ(partner->GetNearestGhostInSearchRange(), nullptr);
  // A search that finds nothing leaves the stun timer as it was.
  partner->GhostSearch();
  // Since the timer keeps its 10, the first ghost that comes into range does not have to wait for
  // its stun.
  EXPECT_FLOAT_EQ(partner->ghostStanElapsedTimeSinceLastTimeNum, 10);
  // A living ghost in range on the first step is stunned at once; a dead one is not announced.
  near->transform()->SetPosition({0, 0, 20});
  // The search has a timer of its own, apart from the stun's. It is set by hand so that a second
  // search can follow at once, without frames in between.
  partner->ghostSearchElapsedTimeSinceLastTimeNum = 5;
  partner->GhostSearch();
  EXPECT_TRUE(near->IsCurrentState(MultiBattleEnemyLargeState::STUN));
  near->SetDead(true);
  EXPECT_EQ(partner->GetNearestGhostInSearchRange(), nullptr) << "every ghost dead: the partner is silent";
  EXPECT_EQ(MultiBattlePartner::TrailColorOf(3), 0);
  EXPECT_EQ(MultiBattlePartner::TrailColorOf(5), -1);
}

// No ghosts are created in these tests, so the charge and the cool-down are measured without any
// target.
class LockOnTest : public BattleRulesTest {
 protected:
  MultiBattleLockOnManager* MakeManager() {
    auto* go = engine::GameObject::Create("PF_MultiBattleLockOnManager");
    auto* m = go->AddComponent<MultiBattleLockOnManager>();
    m->Init(engine::GameObject::Create("Rig"));
    return m;
  }
  // Holds the grip for `seconds` of frames, then lets go.
  void Hold(MultiBattleLockOnManager* m, double seconds) {
    m->isInputLockOnTrigger = true;
    // Rounded to whole frames: 2.9 s is 209 frames and 3.05 s is 220, on either side of the 216
    // that make 3 s.
    RunFrames(static_cast<int>(std::lround(seconds * 72)));
    m->isInputLockOnTrigger = false;
    // The manager needs one frame with the grip open to notice the release.
    RunFrames(1);
  }
};

TEST_F(LockOnTest, AChargeReleasedBeforeThreeSecondsFiresNothingAndIsReadyAgain) {
  auto* m = MakeManager();
  RunFrames(1);
  EXPECT_TRUE(m->isReadyToLockOn) << "the first lock-on is ready at once";
  Hold(m, 2.9);
  EXPECT_FALSE(m->isFire);
  EXPECT_FALSE(m->isLockOn);
  EXPECT_TRUE(m->isReadyToLockOn) << "a released charge costs no cool-down";
  Hold(m, 3.05);
  EXPECT_TRUE(m->isFire) << "held through 3 s: the volley is ready with no target at all";
  EXPECT_TRUE(m->targetList.empty());
  // No volley is launched here, so the test takes the flag down itself before it watches the
  // cool-down.
  m->isFire = false;
  EXPECT_FALSE(m->isReadyToLockOn);
  RunFrames(72 * 4);
  EXPECT_FALSE(m->isReadyToLockOn);
  // The two frames beyond 5 s leave room for rounding in the summed frame times.
  RunFrames(72 + 2);
  EXPECT_TRUE(m->isReadyToLockOn) << "ready again 5 s after the volley";
}

TEST_F(BattleRulesTest, AWandWithReloadZeroIsReadyOnTheFirstFrameAndAnEmptyGaugeWaits) {
  auto* rig = engine::GameObject::Create("Rig");
  auto* gauge = rig->AddComponent<MagicGageManager>();
  auto* go = engine::GameObject::Create("PF_MultiBattleMagicBulletManager");
  auto* wand = go->AddComponent<MultiBattleMagicBulletManager>();
  // Set before Init, so the wand starts with a reload that is already complete.
  wand->multiBattleItemStatus.TimeToCompleteReloadNum = 0;
  wand->Init(rig, gauge);
  gauge->magicPoint = 0;
  wand->isInputMagicBulletTrigger = true;
  RunFrames(1);
  EXPECT_TRUE(wand->isReadyToFire);
  EXPECT_FALSE(wand->isFire) << "an empty gauge pays nothing and the wand stays ready";
  // The trigger is still held from before: once the gauge can pay, the waiting shot goes off
  // without a new press.
  gauge->magicPoint = 1000;
  RunFrames(1);
  EXPECT_TRUE(wand->isFire);
  EXPECT_FALSE(wand->isReadyToFire);
}

TEST_F(BattleRulesTest, ASecondInitOrHideObjectChangesNothing) {
  auto* go = engine::GameObject::Create("PF_MultiBattleMagicBulletFiredBullet");
  auto* bullet = go->AddComponent<MultiBattleMagicBulletFiredBullet>();
  bullet->Init({1, 2, 3}, {0, 0, 1});
  // Differs from the first call in both arguments, so a position that was overwritten would show.
  bullet->Init({9, 9, 9}, {1, 0, 0});
  EXPECT_EQ(bullet->wondPosition, Vector3(1, 2, 3));
  auto* holder = engine::GameObject::Create("PF_MultiBattleLockOnGuidedBulletManager")->AddComponent<MultiBattleLockOnGuidedBulletManager>();
  // An empty target list is accepted and still counts as initialised.
  holder->Init({0, 0, 0}, {});
  EXPECT_TRUE(holder->isInit);
  auto* box = engine::GameObject::Create("PF_MultiplayerItem_ItemBox")->AddComponent<NetworkPickupObject>();
  box->HideObject(1);
  EXPECT_TRUE(box->setOwner);
  // A different number than in the first call, yet the flag stays set.
  box->HideObject(2);
  EXPECT_TRUE(box->setOwner);
}

}  // namespace
