// The battle layer of a race with the shipped templates of the race player, a racer and the
// battle manager: the wand's bullets hit the racer, the racer's bullets hit the player.
#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "race/racers/RacerBulletPool.h"

using engine::Vector3;

namespace {

class ShippedRaceTemplatesTest : public battle_test::BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // The race's player object takes the place of the flight scene's.
    player->SetTag("Untagged");
    const engine::Prefab* playerPrefab = engine::Prefab::Load("templates/race/PF_RacePlayer");
    ASSERT_NE(playerPrefab, nullptr);
    racePlayer = engine::Instantiate(*playerPrefab);
    racePlayer->transform()->SetPosition({0, 0, 0});
    const engine::Prefab* cpuPrefab = engine::Prefab::Load("templates/race/PF_SingleRaceCPU");
    ASSERT_NE(cpuPrefab, nullptr);
    racer = engine::Instantiate(*cpuPrefab)->GetComponent<SingleRaceCPU>();
    racer->npcID = 1;
  }
  engine::GameObject* racePlayer = nullptr;
  SingleRaceCPU* racer = nullptr;
};

}  // namespace

TEST_F(ShippedRaceTemplatesTest, TheRacePlayersOwnColliderIsATrigger) {
  auto* own = racePlayer->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->isTrigger);
  EXPECT_EQ(racePlayer->tag(), "Player");
}

TEST_F(ShippedRaceTemplatesTest, WandBulletsHitTheRacerAndTheRacersBulletsHitThePlayer) {
  StartBattle(RaceType::RACE);
  EXPECT_EQ(npcBullets->player.get(), racePlayer);
  // A racer 40 ahead of the wand: the held trigger's fan reaches it.
  racer->transform()->SetPosition(wand->transform()->position() + Vector3{0, 0, 40});
  racer->SetNPCBulletManager(battle->GetNPCBulletManager());
  ASSERT_TRUE(racer->npcBulletManager);
  WandTrigger(true);
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Wand bullet 0 hit racer 1"); }, 72 * 2));
  WandTrigger(false);
  EXPECT_EQ(fsm->flightStatusConditions[1].Count(), 1);

  // The racer looks back and shoots at the player's head.
  racer->npcBulletManager->FireNPCBullet(RacerBulletPool::STRAIHT, racer->transform()->position());
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Racer bullet 0 hit the player"); }, 72 * 3));
  EXPECT_EQ(fsm->flightStatusConditions[0].Count(), 1);
  EXPECT_FLOAT_EQ(fsm->flightStatusConditions[0].maxSpeedStack[0], Row(ItemLot::ITEM::NPC_BULLET).maxSpeed);
}
