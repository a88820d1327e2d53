// Wand shots in a round between two clients on the loopback room server, each player with its
// own rig: the shooter who is not the master aims at its own copy of a ghost, the master asks
// nothing of it, and the kill the master counts is the shooter's. The attack object is made by
// the master, handed to the shooter and flies on every client as in a real round.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "online/battle/BattleFixture.h"
#include "online/battle/MultiBattleEnemy.h"
#include "online/battle/MultiBattleMagicBulletFiredBullet.h"
#include "online/battle/MultiBattleMagicBulletManager.h"

using namespace battletest;
using engine::NetworkService;
using engine::Vector3;

namespace {

constexpr int kShotFrames = 40;  // a little over the wand's reload of 0.5 s

class BattleShotTest : public BattleFixture {
 protected:
  // A client whose player flies a rig of its own (the player object follows it).
  onlinetest::ClientWorld& AddPlayer(const std::string& name) {
    auto& c = AddBattleClient(name);
    In(c, [&] { engine::GameObject::Create("PlayerRig")->SetTag("Player"); });
    return c;
  }
  void TwoPlayersInPlay() {
    a = &AddPlayer("a");
    ASSERT_TRUE(StepUntil([&] { return Joined(*a); }, 400));
    b = &AddPlayer("b");
    ASSERT_TRUE(StepUntil([&] { return Joined(*b) && AllSee(2); }, 400));
    Step(220);  // the master's per-frame work waits for the debug refresh
    In(*a, [&] { Manager(*a)->RoundStart(); });
    ASSERT_TRUE(StepUntil([&] { return State(*a) == MultiBattleState::Play && State(*b) == MultiBattleState::Play; }, 400));
  }
  Vector3 RigOf(onlinetest::ClientWorld& c) {
    Vector3 p{};
    In(c, [&] { p = Own(c)->playerObject->transform()->position(); });
    return p;
  }
  Vector3 PositionOf(onlinetest::ClientWorld& c, const std::string& ghost) {
    Vector3 p{};
    In(c, [&] { p = Ghost(c, ghost)->transform()->position(); });
    return p;
  }
  bool Dead(onlinetest::ClientWorld& c, const std::string& ghost) {
    bool dead = false;
    In(c, [&] { dead = Ghost(c, ghost)->multiBattleEnemy->isDead(); });
    return dead;
  }
  // The wand's shot as the player object sends it: the wand's pose recorded, then the request.
  void Shoot(onlinetest::ClientWorld& c, Vector3 at) {
    In(c, [&] {
      auto* wand = engine::FindObjectOfType<MultiBattleMagicBulletManager>();
      const Vector3 from = Own(c)->playerObject->transform()->position();
      wand->wondPosition = from;
      wand->wondForward = (at - from).normalized();
      Manager(c)->AttackObjectRequest(NetworkService::LocalActorNumber(), 3, from);
    });
  }
  const MultiBattleSceneManager::Score& Row(int actor) { return *Manager(*a)->ScoreOf(actor); }
  // The master's copies hold still (stunned) where the test puts them; the stream tells the others.
  void Hold(const std::string& ghost, Vector3 at) {
    In(*a, [&] {
      auto* g = Ghost(*a, ghost);
      g->transform()->SetPosition(at);
      g->multiBattleEnemy->ReceiveStun(1000);
    });
  }

  onlinetest::ClientWorld* a = nullptr;
  onlinetest::ClientWorld* b = nullptr;
};

TEST_F(BattleShotTest, ThePlayerWhoIsNotTheMasterShootsDownAFleeingGhostAndTheKillIsTheirs) {
  TwoPlayersInPlay();
  ASSERT_NE(Own(*b)->playerObject, nullptr);
  // The fleeing ghost nearest to the shooter flies away from it (15 units a second) or, out of
  // its sensing range, stands about 100 units off.
  std::string target;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "PF_MultiplayerEnemyMedium_" + std::to_string(i);
    const float d = Vector3::Distance(PositionOf(*b, name), RigOf(*b));
    if (d < best) best = d, target = name;
  }
  ASSERT_LT(best, 110.0f) << target;
  for (int shot = 0; shot < 8 && !Dead(*a, target); ++shot) {
    Shoot(*b, PositionOf(*b, target));
    Step(kShotFrames);
  }
  ASSERT_TRUE(StepUntil([&] { return Dead(*a, target); }, 6 * 72)) << "the wand's shots never caught " << target;
  EXPECT_EQ(Row(2).mediumEnemyKillCount, 1) << "the shooter's kill";
  EXPECT_EQ(Row(1).mediumEnemyKillCount + Row(1).largeEnemyKillCount, 0) << "the master shot nothing";
  EXPECT_GT(Row(2).score, 0);
  ASSERT_TRUE(StepUntil([&] { return Dead(*b, target); })) << "the shooter's copy dies too";
}

TEST_F(BattleShotTest, AShotStopsAtTheGhostItKillsAndFliesOnThroughADeadOne) {
  TwoPlayersInPlay();
  // Two chasing ghosts in a row before the shooter, held still, the far one 15 units behind.
  const Vector3 from = RigOf(*b);
  const Vector3 toward = (Vector3{0, from.y, 0} - from).normalized();
  const Vector3 nearAt = from + toward * 15.0f, farAt = from + toward * 30.0f;
  Hold("PF_MultiplayerEnemyLarge_1", nearAt);
  Hold("PF_MultiplayerEnemyLarge_2", farAt);
  // The others far off, out of the line of fire.
  for (int i = 0; i < 6; ++i) {
    const std::string name = i < 2 ? "PF_MultiplayerEnemyLarge_" + std::to_string(i + 3) : "PF_MultiplayerEnemyMedium_" + std::to_string(i - 1);
    Hold(name, Vector3{-200.0f - 20.0f * static_cast<float>(i), 30, -200});
  }
  ASSERT_TRUE(StepUntil([&] { return Vector3::Distance(PositionOf(*b, "PF_MultiplayerEnemyLarge_2"), farAt) < 0.01f; }));

  Shoot(*b, farAt);
  ASSERT_TRUE(StepUntil([&] { return Dead(*a, "PF_MultiplayerEnemyLarge_1"); }, 3 * 72));
  Step(72);
  EXPECT_FALSE(Dead(*a, "PF_MultiplayerEnemyLarge_2")) << "one shot, one ghost";
  EXPECT_EQ(Row(2).largeEnemyKillCount, 1);

  // The near ghost is dead and hidden: the next shot passes where it was.
  Shoot(*b, farAt);
  ASSERT_TRUE(StepUntil([&] { return Dead(*a, "PF_MultiplayerEnemyLarge_2"); }, 3 * 72)) << "a dead ghost stopped the shot";
  EXPECT_EQ(Row(2).largeEnemyKillCount, 2);
  In(*b, [&] {
    for (auto* bullet : engine::FindObjectsOfType<MultiBattleMagicBulletFiredBullet>(true))
      EXPECT_FALSE(bullet->gameObject()->activeSelf()) << "every shot ended in a living ghost on the shooter's copy too";
  });
}

}  // namespace
