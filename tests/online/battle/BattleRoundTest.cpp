/*
 * Plays battle rounds between up to three simulated clients in one process and checks that the
 * master decides state, ids and score while the others follow. A test fills the room, starts a
 * round from one client and steps all worlds until the change has travelled to the rest; objects
 * are looked up inside In, which works on one client's world. A round passes through Wait, Start,
 * Play and End, and needs a reset before it can start again. The last tests send forged, malformed
 * or ill-timed calls and check, mostly through the receiver's log, that they are refused or
 * bounded.
 */
#include <gtest/gtest.h>

#include "online/battle/BattleFixture.h"
#include "engine/Time.h"
#include "engine/render/CanvasGroup.h"
#include "online/battle/MultiBattleEnemyLarge.h"

using namespace battletest;
using engine::NetworkService;

namespace {

class BattleRoundTest : public BattleFixture {
 protected:
  // Two clients in one room, each seeing both players, the first the master.
  void TwoPlayers() {
    // The first client must be in the room before the second is added; that makes it the master
    // with actor number 1 and leaves 2 for the other, numbers the tests rely on. The closing 220
    // steps are about 3.06 s at 72 a second, just over the refresh wait.
    a = &AddBattleClient("a");
    ASSERT_TRUE(StepUntil([&] { return Joined(*a); }, 400));
    b = &AddBattleClient("b");
    // Joined only tells that b has its own player object. AllSee(2) also waits until a has
    // received its copy of b.
    ASSERT_TRUE(StepUntil([&] { return Joined(*b) && AllSee(2); }, 400));
    // The master's per-frame work waits for the debug refresh (3 s at most).
    Step(220);
  }
  void StartRound(onlinetest::ClientWorld& on) {
    In(on, [&] { Manager(on)->RoundStart(); });
  }
  // Asks every client in the list, so tests in which one disconnects check the remaining clients
  // by name instead.
  bool Everyone(MultiBattleState s) {
    for (auto& c : clients)
      if (State(*c) != s) return false;
    return true;
  }
  // Set by the tests and owned by the base fixture's list; b stays null in a test with one client.
  onlinetest::ClientWorld* a = nullptr;
  onlinetest::ClientWorld* b = nullptr;
};

TEST_F(BattleRoundTest, TheMasterGivesIdsAndTheRoundRunsFromStartToPlayToEndByTime) {
  TwoPlayers();
  EXPECT_EQ(Own(*a)->PlayerIdNum, 1);
  EXPECT_EQ(Own(*b)->PlayerIdNum, 2);
  EXPECT_EQ(Player(*a, 2)->PlayerIdNum, 2) << "every copy takes its id";
  EXPECT_EQ(State(*a), MultiBattleState::Wait);
  EXPECT_EQ(State(*b), MultiBattleState::Wait);
  EXPECT_TRUE(a->Logged("InitMasterClient()"));
  EXPECT_FALSE(b->Logged("InitMasterClient()"));

  // A short round: the settings read's reset takes the row on every client.
  MultiBattleSettings row = Manager(*a)->multiBattleSettings;
  // The time is in milliseconds, so this round lasts 2 s and End comes well within the 400 steps
  // allowed for it below.
  row.roundMaxTime = 2000;
  In(*a, [&] { Manager(*a)->SceneReset(row); });
  StartRound(*a);
  EXPECT_EQ(State(*a), MultiBattleState::Start) << "the sender's own copy runs at once";
  // The other client learns of the start over the network, so its state has to be waited for,
  // while the sender's can be read at once.
  ASSERT_TRUE(StepUntil([&] { return State(*b) == MultiBattleState::Start; }));
  ASSERT_TRUE(StepUntil([&] { return Everyone(MultiBattleState::Play); }, 300));
  EXPECT_TRUE(a->Logged("SyncGameState = Start") && b->Logged("SyncGameState = Play"));
  EXPECT_EQ(OwnText(*b, "CountDown"), "Start!!") << "3, 2, 1, then Start!! at 3 s";
  Step(72);
  EXPECT_EQ(OwnText(*b, "CountDown"), "") << "and emptied a second later";
  // The master logs its state and the players still flying as they change, not every frame.
  EXPECT_EQ(a->Count("Alive Count = 2"), 1);
  EXPECT_EQ(a->Count("Play"), 1);
  EXPECT_EQ(b->Count("Alive Count = 2"), 0);
  ASSERT_TRUE(StepUntil([&] { return Everyone(MultiBattleState::End); }, 400));
  EXPECT_TRUE(b->Logged("SyncGameState = End"));
  EXPECT_TRUE(b->Logged("SetUIType => End"));
  EXPECT_EQ(OwnText(*b, "ResultPanel/ResultRow0/Name"), "Player_1");
  EXPECT_EQ(OwnText(*b, "ResultPanel/ResultRow1/Name"), "Player_2");
  // Only two play, so the third row keeps its placeholder instead of a name.
  EXPECT_EQ(OwnText(*b, "ResultPanel/ResultRow2/Name"), "-");
  EXPECT_EQ(OwnText(*a, "ResultPanel/ResultRow1/Rank"), "1") << "all scores 0: every row has rank 1";

  // After End a new round needs the master's reset first.
  StartRound(*a);
  EXPECT_EQ(State(*a), MultiBattleState::End);
  In(*a, [&] { Manager(*a)->SceneReset(); });
  EXPECT_EQ(State(*a), MultiBattleState::Wait);
}

TEST_F(BattleRoundTest, KillsAreCountedByTheMasterAndEveryPanelShowsTheTotal) {
  TwoPlayers();
  StartRound(*a);
  ASSERT_TRUE(StepUntil([&] { return Everyone(MultiBattleState::Play); }, 300));
  // The hits go to the master's copy of the ghost, since that copy decides kills; the last
  // argument names the actor who gets the credit.
  HitGhost(*a, "PF_MultiplayerEnemyLarge_1", 2);
  HitGhost(*a, "PF_MultiplayerEnemyLarge_1", 2);  // dead and hidden: no second kill
  HitGhost(*a, "PF_MultiplayerEnemyMedium_1", 2);
  HitGhost(*a, "PF_MultiplayerEnemyLarge_2", 1);
  // Two large ghosts and one medium make 500 together. Had the second hit on the first ghost
  // counted, the total would be higher.
  EXPECT_TRUE(a->Logged("Total Score = 500"));
  ASSERT_TRUE(StepUntil([&] { return OwnText(*b, "TotalScore") == "500"; }));
  EXPECT_EQ(OwnText(*a, "TotalScore"), "500");
  // Row 0 is the own entry; the others follow in id order.
  EXPECT_EQ(OwnText(*b, "ScoreRows/ScoreRow0/Name"), "Player_2");
  // Player 2 brought down one large and one medium ghost; the other large one belongs to player 1
  // and must not show up in this row.
  EXPECT_EQ(OwnText(*b, "ScoreRows/ScoreRow0/Large"), "1");
  EXPECT_EQ(OwnText(*b, "ScoreRows/ScoreRow0/Medium"), "1");
  EXPECT_EQ(OwnText(*b, "ScoreRows/ScoreRow1/Name"), "Player_1");
  EXPECT_EQ(OwnText(*b, "ScoreRows/ScoreRow2/Name"), "-");
  // Every client ran the death: the ghost is hidden there too, and its body returns 10 s later.
  auto* ghostOnB = Ghost(*b, "PF_MultiplayerEnemyLarge_1");
  // The death reaches b over the network, so the hiding is awaited first and the time to the
  // return is counted from there.
  ASSERT_TRUE(StepUntil([&] { return !ghostOnB->enemyObject->activeSelf(); }));
  // 10.2 * 72 is 734.4, cut to 734 steps or about 10.19 s, a little past the 10 s return.
  Step(static_cast<int>(10.2 * 72));
  EXPECT_TRUE(ghostOnB->enemyObject->activeSelf());
  EXPECT_EQ(ghostOnB->HpNum(), 1);
}

// The reset comes one second into the countdown of three. The state falls back to Wait, yet no
// second start is sent: the countdown already running must still bring every client to Play.
TEST_F(BattleRoundTest, AResetDuringTheCountdownStillReachesPlay) {
  TwoPlayers();
  StartRound(*a);
  Step(72);
  In(*a, [&] { Manager(*a)->SceneReset(); });
  EXPECT_EQ(State(*a), MultiBattleState::Wait);
  ASSERT_TRUE(StepUntil([&] { return Everyone(MultiBattleState::Play); }, 300));
}

TEST_F(BattleRoundTest, APlayerWhoLeavesDuringPlayEndsTheRoundAndGoesFromEveryList) {
  TwoPlayers();
  auto& c = AddBattleClient("c");
  ASSERT_TRUE(StepUntil([&] { return Joined(c) && AllSee(3); }, 400));
  In(*a, [&] { Manager(*a)->SceneReset(); });  // arm the alive condition with three players
  StartRound(*a);
  ASSERT_TRUE(StepUntil([&] { return Everyone(MultiBattleState::Play); }, 300));
  In(c, [&] { NetworkService::Disconnect(); });
  // The leaver has to go from the player list and from the score table; an entry left in either
  // would still count as a participant.
  ASSERT_TRUE(StepUntil([&] { return Manager(*a)->playerSyncControllerList.size() == 2; }));
  EXPECT_TRUE(a->Logged("Remove PlayerSyncController"));
  EXPECT_EQ(Manager(*a)->scoreDictionary.size(), 2u);
  EXPECT_EQ(State(*a), MultiBattleState::Play) << "two are left alive: the round goes on";
  // With three at the start, the first departure leaves two and play continues; this one leaves a
  // single player, which ends the round long before its time is up.
  In(*b, [&] { NetworkService::Disconnect(); });
  ASSERT_TRUE(StepUntil([&] { return State(*a) == MultiBattleState::End; }));
}

TEST_F(BattleRoundTest, AJoinDuringPlayMovesEveryoneBackAndKeepsTheClock) {
  TwoPlayers();
  StartRound(*a);
  ASSERT_TRUE(StepUntil([&] { return Everyone(MultiBattleState::Play); }, 300));
  // 144 steps are 2 s of play, or 2000 ms on the round clock. The check for more than 1900 leaves
  // room for a few steps of delay.
  Step(144);
  int before = 0, after = 0;
  In(*a, [&] { before = Manager(*a)->GetRoundTime(); });
  EXPECT_GT(before, 1900);
  auto& c = AddBattleClient("c");
  // Besides being seen by all, the newcomer must have its id, as the master hands that out
  // separately after the join.
  ASSERT_TRUE(StepUntil([&] { return Joined(c) && AllSee(3) && Own(c)->PlayerIdNum == 3; }, 400));
  EXPECT_EQ(State(*a), MultiBattleState::Play);
  In(*a, [&] { after = Manager(*a)->GetRoundTime(); });
  EXPECT_GT(after, before) << "the round clock goes on";
  EXPECT_EQ(Own(*b)->HpNum(), 3);
}

TEST_F(BattleRoundTest, WhenTheMasterLeavesInTheCountdownTheNextActorFinishesIt) {
  TwoPlayers();
  auto& c = AddBattleClient("c");
  ASSERT_TRUE(StepUntil([&] { return Joined(c) && AllSee(3); }, 400));
  StartRound(*a);
  // Both remaining clients must have entered the countdown before the master goes, or there would
  // be no countdown for the next one to take over.
  ASSERT_TRUE(StepUntil([&] { return State(*b) == MultiBattleState::Start && State(c) == MultiBattleState::Start; }));
  In(*a, [&] { NetworkService::Disconnect(); });
  // The logged text says that the change of master client is being handled. It is expected from b,
  // whose actor number is the lowest left.
  ASSERT_TRUE(StepUntil([&] { return b->Logged("MC切り替え処理"); }));
  EXPECT_FALSE(c.Logged("MC切り替え処理")) << "only the new master acts";
  ASSERT_TRUE(StepUntil([&] { return State(*b) == MultiBattleState::Play && State(c) == MultiBattleState::Play; }, 400));
}

TEST_F(BattleRoundTest, AGhostOutlivingTheBattlesSceneChasesNobodyAndStepsOnSafely) {
  a = &AddBattleClient("a");
  ASSERT_TRUE(StepUntil([&] { return Joined(*a); }, 400));
  MultiBattleEnemyLarge* ghost = nullptr;
  engine::Vector3 player{};
  In(*a, [&] {
    ghost = engine::GameObject::Find("PF_MultiplayerEnemyLarge_1")->GetComponent<MultiBattleEnemyLarge>();
    player = Own(*a)->playerObject->transform()->position();
    // The ghost is put 50 units from the player along +z and turned to face -z, straight at the
    // player, so that it notices the player and starts to follow.
    ghost->transform()->SetPosition(player + engine::Vector3{0, 0, 50});
    ghost->transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3{0, 0, -1}));
  });
  ASSERT_TRUE(StepUntil([&] { return ghost->IsCurrentState(MultiBattleEnemyLargeState::FOLLOW); }));
  // Half a second of chasing. The distance is measured to the player's position noted at the
  // start, so any value below 50 means that the ghost has come closer.
  Step(36);
  const float chased = engine::Vector3::Distance(ghost->transform()->position(), player);
  EXPECT_LT(chased, 50.0f) << "it follows the player while the battle runs";

  // The master scene ends first (its manager is disposed, then it unloads); the map stays.
  In(*a, [&] { Manager(*a)->Dispose(); });
  // The position is noted after Dispose and before any step, so the exact comparison below catches
  // even a single further move.
  engine::Vector3 at{};
  In(*a, [&] { at = ghost->transform()->position(); });
  Step(20);
  EXPECT_TRUE(ghost->IsCurrentState(MultiBattleEnemyLargeState::STAND));
  EXPECT_EQ(ghost->transform()->position(), at) << "the ended battle's players are chased no more";
  In(*a, [&] { engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetSceneByName(kMaster)); });
  Step(20);
  bool mapStays = false;
  // Both lookups run in the same world at the same moment: the manager left with the master scene,
  // while the ghost belongs to the map scene, which is still loaded.
  In(*a, [&] { mapStays = engine::FindObjectOfType<MultiBattleSceneManager>() == nullptr && engine::GameObject::Find("PF_MultiplayerEnemyLarge_1"); });
  EXPECT_TRUE(mapStays) << "the manager is gone, the ghost is not";
  EXPECT_EQ(ghost->transform()->position(), at);
}

TEST_F(BattleRoundTest, ForgedMasterCallsFromAPlayerAreRefused) {
  TwoPlayers();
  auto* scene = Manager(*b);
  In(*b, [&] {
    // b is no master: state, ids, panels and positions it sends to all are dropped everywhere.
    scene->networkView->RPC(MultiBattleSceneManager::kComponent, "SyncGameState", net::RpcTarget::All, {int32_t{5}});
    // This is b's copy of player 1's object. Calls sent through it reach the same object on every
    // client, but arrive with actor 2 as the sender, and that is what the receivers judge.
    auto* victim = Player(*b, 1);
    victim->networkView->RPC(PlayerSyncController::kComponent, "InitState", net::RpcTarget::All, {int32_t{7}});
    victim->networkView->RPC(PlayerSyncController::kComponent, "SetResultData", net::RpcTarget::All, {std::string("Player_9,9,9,9,9999,1/")});
    victim->networkView->RPC(PlayerSyncController::kComponent, "SetPosition", net::RpcTarget::All, {net::Vec3{500, 500, 500}});
    // An attack for another player, a score report and a box nobody took.
    scene->networkView->RPC(MultiBattleSceneManager::kComponent, "AttackObjectInstantiate", net::RpcTarget::MasterClient,
                            {int32_t{1}, int32_t{3}, net::Vec3{0, 30, 40}});
    // A client reporting a score for itself; the zero from ScoreOf(2) below shows that the master
    // did not book it.
    scene->networkView->RPC(MultiBattleSceneManager::kComponent, "AddScore", net::RpcTarget::MasterClient,
                            {int32_t{2}, int32_t{3}, int32_t{2}, int32_t{2}});
    scene->networkView->RPC(MultiBattleSceneManager::kComponent, "RandomItemPop", net::RpcTarget::MasterClient, {int32_t{0}});
    // A ghost's death from a client that does not own it.
    Ghost(*b, "PF_MultiplayerEnemyLarge_1")->GetComponent<engine::NetworkView>()->RPC(
        EnemySyncController::kComponent, "Dead", net::RpcTarget::All, {int32_t{2}});
  });
  // Nothing is supposed to change, so there is no condition to wait for. A fixed number of steps
  // gives every call time to arrive before the state is compared.
  Step(30);
  EXPECT_EQ(State(*a), MultiBattleState::Wait);
  EXPECT_EQ(Own(*a)->PlayerIdNum, 1);
  EXPECT_EQ(OwnText(*a, "ResultPanel/ResultRow0/Name"), "-");
  EXPECT_TRUE(Ghost(*a, "PF_MultiplayerEnemyLarge_1")->enemyObject->activeSelf());
  EXPECT_TRUE(a->Logged("AttackObjectInstantiate for actor 1 from actor 2 refused"));
  EXPECT_TRUE(a->Logged("RandomItemPop 0 from actor 2 refused"));
  EXPECT_EQ(Manager(*a)->ScoreOf(2)->score, 0);
  EXPECT_TRUE(a->Logged("SyncGameState from actor 2 refused"));
  EXPECT_TRUE(a->Logged("InitState from actor 2 refused"));
  In(*a, [&] { EXPECT_EQ(engine::FindObjectsOfType<NetworkAttackObject>().size(), 0u); });
}

// The sender here is the real master, so the calls pass the check of who sent them and it is their
// values that are judged.
TEST_F(BattleRoundTest, BadValuesFromTheMasterAreBoundedOrRefused) {
  TwoPlayers();
  In(*a, [&] {
    auto* other = Player(*a, 2);
    // The three calls cover both answers to a bad value: an excessive countdown is cut to its
    // limit and still runs, while a negative id and an unusable interface type are dropped whole.
    other->networkView->RPC(PlayerSyncController::kComponent, "CountDownStart", net::RpcTarget::All, {int32_t{1000000}});
    other->networkView->RPC(PlayerSyncController::kComponent, "InitState", net::RpcTarget::All, {int32_t{-4}});
    other->networkView->RPC(PlayerSyncController::kComponent, "SetUIType", net::RpcTarget::All, {std::string("Play")});
  });
  ASSERT_TRUE(StepUntil([&] { return OwnText(*b, "CountDown") == "10"; })) << "the countdown is clamped to 10";
  EXPECT_TRUE(b->Logged("InitState with bad values from actor 1 refused"));
  EXPECT_TRUE(b->Logged("SetUIType with bad values from actor 1 refused"));
  EXPECT_EQ(Own(*b)->PlayerIdNum, 2);
}

TEST_F(BattleRoundTest, AWandShotAsksTheMasterWhichHandsTheBulletToTheShooter) {
  TwoPlayers();
  engine::Vector3 at{};
  In(*b, [&] {
    at = Own(*b)->playerObject->transform()->position();
    // Both requests leave in the same step, so the second reaches the master with no time for a
    // reload in between. One bullet must come of the two.
    Manager(*b)->AttackObjectRequest(NetworkService::LocalActorNumber(), 3, at);
    // A second request before the wand reloads is refused by the master.
    Manager(*b)->AttackObjectRequest(NetworkService::LocalActorNumber(), 3, at);
  });
  // The shooter waits until an attack object that it owns appears in its own world; one owned by
  // the master would not end the wait.
  ASSERT_TRUE(StepUntil([&] {
    bool mine = false;
    In(*b, [&] {
      for (auto* o : engine::FindObjectsOfType<NetworkAttackObject>()) mine = mine || o->GetComponent<engine::NetworkView>()->IsMine();
    });
    return mine;
  }));
  EXPECT_TRUE(a->Logged("AttackObjectInstantiate before its reload from actor 2 refused"));
  // The master's copy, which decides the hits, knows the shooter as the owner: its kills are the shooter's.
  ASSERT_TRUE(StepUntil([&] {
    int owner = 0;
    // The owner stays 0 while a has no attack object, which keeps the wait going. Since only one
    // request was granted, there is a single object to read it from.
    In(*a, [&] {
      for (auto* o : engine::FindObjectsOfType<NetworkAttackObject>()) owner = o->OwnerActorNr();
    });
    return owner == 2;
  }, 30));
  // Far from the requester's own player: refused.
  In(*b, [&] { Manager(*b)->AttackObjectRequest(NetworkService::LocalActorNumber(), 2, at + engine::Vector3{500, 0, 0}); });
  Step(10);
  EXPECT_TRUE(a->Logged("AttackObjectInstantiate far from its player from actor 2 refused"));
  // The bullet's holder goes 5 s after the hand-over, on every client.
  Step(6 * 72);
  // The 432 steps before this are 6 s, a second more than the holder's life.
  In(*a, [&] { EXPECT_EQ(engine::FindObjectsOfType<NetworkAttackObject>().size(), 0u); });
}

}  // namespace
