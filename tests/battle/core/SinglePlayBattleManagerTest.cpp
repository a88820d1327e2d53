/*
 * Runs the battle manager through its life on the fixture's scene: Init, GameStart, then kills,
 * ghost pops and warps, and at last GameEnd. The tests read its public fields and the fakes' call
 * lists to see what it set up and what it passed on. Objects the manager looks up for itself have
 * to be in the scene before Init. The partner's attacks depend on time, so those tests step frames
 * up to and past each limit.
 */
#include "battle/core/SinglePlayBattleManager.h"

#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "engine/Random.h"
#include "race/voice/InGameVoiceManager.h"

using engine::Vector3;
using BulletType = SinglePlayBattleManager::BulletType;
using GhostType = SinglePlayBattleManager::GhostType;

namespace {

class SinglePlayBattleManagerTest : public battle_test::BattleFixture {
 protected:
  // A hunt with the fake ghosts and board, and the player's partner near the boss.
  void StartHunt() {
    // Nothing hands the ghosts to the manager; it finds them in the scene, so they are created
    // before StartBattle.
    ghosts = engine::GameObject::Create("Ghosts")->AddComponent<battle_test::FakeGhostField>();
    board = engine::GameObject::Create("PF_SinglePlayHuntUI")->AddComponent<battle_test::FakeKillBoard>();
    // Starts hidden, so that a visible board later proves the manager showed it.
    board->gameObject()->SetActive(false);
    battle->huntUIManger = board->gameObject();
    auto* partnerObject = engine::GameObject::Create("PF_SingleRacePartner(player)");
    partnerObject->transform()->SetPosition({3, 0, 3});
    partner = partnerObject->AddComponent<SingleRacePartner>();
    // 197 straight ahead of the partner, inside the attack range of 250.
    ghosts->bossPosition = {3, 0, 200};
    StartBattle(RaceType::HUNT, partner);
  }
  // Needs GameStart first: the laser pointer does not exist before it.
  float BallScale() const { return battle->laserPointer->energyBall->transform()->localScale().x; }

  // These three stay null until StartHunt has run.
  battle_test::FakeGhostField* ghosts = nullptr;
  battle_test::FakeKillBoard* board = nullptr;
  SingleRacePartner* partner = nullptr;
};

}  // namespace

TEST_F(SinglePlayBattleManagerTest, SetUpFreezesThePlayerAtTheStartAndArmsTheWand) {
  // Away from the origin and turned, so the player's pose below can only come from the start
  // position.
  start->transform()->SetPositionAndRotation({10, 20, 30}, engine::Quaternion::Euler({0, 90, 0}));
  InitBattle(RaceType::RACE);
  EXPECT_TRUE(battle->isInit);
  EXPECT_TRUE(status->isForcedStop);
  EXPECT_EQ(player->transform()->position(), (Vector3{10, 20, 30}));
  EXPECT_NEAR(player->transform()->eulerAngles().y, 90.0f, 1e-3f);
  // The fire effect sits 0.5 ahead of the wand, under it.
  EXPECT_EQ(battle->wandBulletFireEffect->transform()->parent(), wand->transform());
  const Vector3 ahead = wand->transform()->position() + wand->transform()->forward() * 0.5f;
  EXPECT_NEAR((battle->wandBulletFireEffect->transform()->position() - ahead).magnitude(), 0.0f, 1e-4f);
  ASSERT_TRUE(battle->wandBulletFireEffectParticleSystem);
  EXPECT_EQ(battle->wandBulletFireEffectParticleSystem->gameObject()->name(), "FX_id002");
  // Races: plain bullets and the racers' pool, with the stage's bullet values.
  EXPECT_EQ(battle->bulletManager.get(), bullets);
  EXPECT_TRUE(bullets->isInit);
  EXPECT_EQ(static_cast<int>(bullets->battleBulletArray.size()), 60);
  EXPECT_EQ(battle->GetNPCBulletManager(), npcBullets);
  EXPECT_TRUE(npcBullets->isInit);
  // The speed and size are the 30 and 0.6 that InitBattle sets before Init.
  EXPECT_FLOAT_EQ(npcBullets->moveSpeedMax, 30.0f);
  EXPECT_FLOAT_EQ(npcBullets->bulletSize, 0.6f);
  EXPECT_FLOAT_EQ(npcBullets->moveSpeedAcceleration, 0.0f);
  EXPECT_EQ(static_cast<int>(npcBullets->npcBulletArray.size()), 50);
  // The shipped bullets outrun the fastest broom with its best dash.
  EXPECT_GT(bullets->bulletSpeed, 60.0f * 1.37f * 1.3f);
}

TEST_F(SinglePlayBattleManagerTest, TheLaserPointerIsMountedAtTheStartAndHiddenAtTheEnd) {
  InitBattle(RaceType::RACE);
  EXPECT_FALSE(battle->laserPointer);
  battle->GameStart();
  ASSERT_TRUE(battle->laserPointer);
  engine::Transform* lp = battle->laserPointer->transform();
  EXPECT_EQ(lp->parent(), wand->transform());
  EXPECT_EQ(lp->localPosition(), (Vector3{0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(BallScale(), 0.1f);
  EXPECT_TRUE(battle->laserPointer->energyLaser->activeSelf());
  battle->GameEnd();
  // The pointer is hidden, not destroyed, so the reference still holds after the end.
  EXPECT_FALSE(battle->laserPointer->gameObject()->activeSelf());
  EXPECT_TRUE(battle->isGameEnd);
}

TEST_F(SinglePlayBattleManagerTest, TheEnergyBallFollowsTheWeaponsReadyEdges) {
  StartBattle(RaceType::RACE);
  // Held from the start: ready and fired within one frame, so the ball stays small.
  WandTrigger(true);
  RunSeconds(1.0);
  EXPECT_GT(bullets->FlyingBulletCount(), 0);
  EXPECT_FLOAT_EQ(BallScale(), 0.1f);
  // Released: the ball grows when the weapon is ready again ...
  WandTrigger(false);
  RunSeconds(0.5);
  EXPECT_TRUE(bullets->isReadyToFire);
  EXPECT_FLOAT_EQ(BallScale(), 0.35f);
  // ... and shrinks at the next shot.
  WandTrigger(true);
  RunFrames(2);
  WandTrigger(false);
  // Still within the reload after the shot, so the small ball is seen before the weapon is ready
  // again.
  RunSeconds(0.21);
  EXPECT_FALSE(bullets->isReadyToFire);
  EXPECT_FLOAT_EQ(BallScale(), 0.1f);
}

TEST_F(SinglePlayBattleManagerTest, TheHuntShowsItsBoardStartsTheGhostsAndCountsKills) {
  // The third counted kill cheers. A boss counts for neither tally, so FOLLOW, BOSS, ESCAPE makes
  // only two and the next FOLLOW is the third.
  battle->numOfKillForGhostWhenPartnerActs = 3;
  StartHunt();
  EXPECT_EQ(battle->bulletType, BulletType::BULLET);
  EXPECT_TRUE(board->gameObject()->activeSelf());
  EXPECT_EQ(board->calls, std::vector<std::string>{"Init"});
  EXPECT_EQ(ghosts->calls, (std::vector<std::string>{"Init", "GameStart"}));
  // A hunt leaves the racers' pool alone: it is in the scene, yet the getter gives null.
  EXPECT_FALSE(npcBullets->isInit);
  EXPECT_EQ(battle->GetNPCBulletManager(), nullptr);

  const std::string cheer = "特定の数の幽霊を殺した時のパートナーの行動";
  battle->KillGhost(GhostType::FOLLOW);
  battle->KillGhost(GhostType::BOSS);
  battle->KillGhost(GhostType::ESCAPE);
  EXPECT_FALSE(log.Contains(cheer));
  battle->KillGhost(GhostType::FOLLOW);  // the third kill
  EXPECT_TRUE(log.Contains(cheer));
  EXPECT_EQ(battle->NumOfKillForNormalGhost(), 2);
  EXPECT_EQ(battle->NumOfKillForSeekerGhost(), 1);
  // The boss kill sends nothing to the board, and an ESCAPE kill is shown as a rare one.
  EXPECT_EQ(board->calls, (std::vector<std::string>{"Init", "normal:1", "rare:1", "normal:2"}));

  battle->PlayerWarpStart();
  battle->PlayerWarpEnd();
  battle->GameEnd();
  EXPECT_EQ(ghosts->calls, (std::vector<std::string>{"Init", "GameStart", "PlayerWarpStart", "PlayerWarpEnd", "GameEnd"}));
  EXPECT_EQ(board->calls.back(), "GameEnd");
}

TEST_F(SinglePlayBattleManagerTest, ACheerCountOfZeroNeverCheers) {
  battle->numOfKillForGhostWhenPartnerActs = 0;
  StartHunt();
  // Zero switches the cheer off; it is not a count that the kills could reach.
  for (int i = 0; i < 5; ++i) battle->KillGhost(GhostType::FOLLOW);
  EXPECT_FALSE(log.Contains("特定の数の幽霊を殺した時のパートナーの行動"));
}

TEST_F(SinglePlayBattleManagerTest, WarpsOnARacePassNothing) {
  StartBattle(RaceType::RACE);
  // A race has no ghost manager, so both calls have to get by without one.
  battle->PlayerWarpStart();
  battle->PlayerWarpEnd();
  EXPECT_FALSE(battle->ghostManager);
  EXPECT_EQ(battle->GhostPacerObject(), nullptr);
}

TEST_F(SinglePlayBattleManagerTest, ThePartnerAttacksWithinRangeAndIntervalHalfASecondLater) {
  // A rate of 100 takes chance out, leaving only time and distance to decide.
  battle->partnerAttackRateAtGhostPop = 100;
  StartHunt();
  auto partnerShots = [&] {
    int n = 0;
    // The partner shoots from the player's own pool. The wand's trigger is never pressed in this
    // test, so each flying bullet is the partner's.
    for (const auto& b : bullets->bulletStructArray) n += b.currentState == SinglePlayBattleBullet::BulletState::FIRE;
    return n;
  };
  // Too soon after the start: the 5 s interval has not run.
  battle->GhostPop();
  // Longer than the half-second delay, so an accepted order would have fired by now.
  RunSeconds(1.0);
  EXPECT_EQ(partnerShots(), 0);

  // 1.0 + 4.5 = 5.5 s since the start: the interval has run and only the distance can hold the
  // partner back.
  RunSeconds(4.5);
  // 250 or more from the boss: no attack.
  ghosts->bossPosition = partner->transform()->position() + Vector3{0, 0, 250};
  battle->GhostPop();
  RunSeconds(1.0);
  // The refused pop did not restart the interval either, or the next one would come too early.
  EXPECT_EQ(partnerShots(), 0);

  // In range: ordered now, fired 0.5 s later on real time, even at time scale 0.
  ghosts->bossPosition = partner->transform()->position() + Vector3{0, 0, 249};
  battle->GhostPop();
  // The timer goes back to 0 when the attack is ordered, ahead of the bullet. Other tests use this
  // as the sign of an accepted attack.
  EXPECT_FLOAT_EQ(battle->elapsedTimeSinceLastPartnerAttack, 0.0f);
  engine::Time::SetTimeScale(0.0f);
  // 0.4 s and then 0.2 s more put the shot between 0.4 and 0.6 s.
  RunSeconds(0.4);
  EXPECT_EQ(partnerShots(), 0);
  RunSeconds(0.2);
  EXPECT_EQ(partnerShots(), 1);
  // The time scale is global, so it is put back before the game time below is run.
  engine::Time::SetTimeScale(1.0f);
  // From the partner's muzzle towards the boss.
  const auto& shot = bullets->bulletStructArray[0];
  EXPECT_GT(Vector3::Dot(shot.moveVector.normalized(), Vector3::forward()), 0.99f);

  // A second pop within 5 s: no second attack.
  battle->GhostPop();
  RunSeconds(1.0);
  // The one counted here is the first shot, still in flight.
  EXPECT_EQ(partnerShots(), 1);
}

TEST_F(SinglePlayBattleManagerTest, ThePartnerDoesNotAttackWhileFlyingInCloseToSpeak) {
  // Created before StartHunt, so that the manager finds it during set-up.
  auto* voice = engine::GameObject::Create("PF_InGameVoiceManager")->AddComponent<InGameVoiceManager>();
  battle->partnerAttackRateAtGhostPop = 100;
  StartHunt();
  ASSERT_EQ(battle->ingameVoiceManager.get(), voice);
  RunSeconds(5.1);
  voice->isPartnerClose = true;
  battle->GhostPop();
  // The refused pop leaves the timer running, so the same moment is accepted once the flag is
  // cleared.
  EXPECT_GT(battle->elapsedTimeSinceLastPartnerAttack, 5.0f);
  voice->isPartnerClose = false;
  battle->GhostPop();
  EXPECT_FLOAT_EQ(battle->elapsedTimeSinceLastPartnerAttack, 0.0f);
}

TEST_F(SinglePlayBattleManagerTest, ARateOfZeroKeepsThePartnerFromAttacking) {
  battle->partnerAttackRateAtGhostPop = 0;
  StartHunt();
  RunSeconds(5.1);
  engine::Random::InitState(7);
  int attacks = 0;
  for (int i = 0; i < 20; ++i) {
    // Filled up past 5 s on each pass, so that only the rate can refuse the attack.
    battle->elapsedTimeSinceLastPartnerAttack = 10;
    battle->GhostPop();
    attacks += battle->elapsedTimeSinceLastPartnerAttack == 0 ? 1 : 0;
  }
  EXPECT_EQ(attacks, 0);
}

TEST_F(SinglePlayBattleManagerTest, APartnerShotOrderedJustBeforeTheEndFiresNothing) {
  battle->partnerAttackRateAtGhostPop = 100;
  StartHunt();
  RunSeconds(5.1);
  battle->GhostPop();
  // 0.2 s into the half-second delay, so the shot is still pending when the battle ends; the next
  // second runs past the time it was due.
  RunSeconds(0.2);
  battle->GameEnd();
  RunSeconds(1.0);
  EXPECT_EQ(bullets->FlyingBulletCount(), 0);
  EXPECT_FALSE(bullets->isGameStart && !bullets->isGameEnd);
}

TEST_F(SinglePlayBattleManagerTest, MissingSceneObjectsAreWarningsNotCrashes) {
  // Destroyed at once, so they are gone before Init looks for them. The fixture's own pointers to
  // them must not be used after this.
  engine::Object::DestroyImmediate(wand);
  engine::Object::DestroyImmediate(start);
  engine::Object::DestroyImmediate(bullets->gameObject());
  InitBattle(RaceType::HUNT);  // no ghosts, no board, no wand, no plain bullets
  battle->GameStart();
  // Each call meets something that is absent; getting through to GameEnd is itself part of the
  // check.
  battle->GhostPop();
  battle->KillGhost(GhostType::FOLLOW);
  RunFrames(3);
  battle->GameEnd();
  EXPECT_TRUE(battle->isGameEnd);
  EXPECT_TRUE(log.ContainsSubstring("\"SM_Wand\" is missing"));
  EXPECT_TRUE(log.ContainsSubstring("the ghost manager is missing"));
}
