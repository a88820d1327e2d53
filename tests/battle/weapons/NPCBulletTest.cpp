/*
 * Launches racer bullets at the player inside a full battle fixture and checks aim, sound, pool
 * limit, hits and the ways a flight ends. Most tests fire through the manager, let frames run,
 * then read both the plain records that hold the flight data and the matching scene objects. The
 * two arrays share an index, so record 0 and object 0 describe the same bullet. One test skips the
 * battle and steps the transform update by itself with hand-made data.
 */
#include "battle/weapons/SinglePlayBattleNPCBulletManager.h"

#include <gtest/gtest.h>

#include "battle/BattleFixture.h"

using engine::Vector3;
using NPCBulletType = SinglePlayBattleNPCBulletManager::NPCBulletType;
using NPCBulletState = SinglePlayBattleNPCBullet::NPCBulletState;

namespace {

class NPCBulletTest : public battle_test::BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    player->transform()->SetPosition({0, 0, 0});
    StartBattle(RaceType::RACE);
    // The position is set again because the tests measure from the origin and StartBattle runs in
    // between. Clearing the sound queue then leaves just the sounds of the launches a test makes.
    player->transform()->SetPosition({0, 0, 0});
    audio->seQueue.clear();
  }
  const SinglePlayBattleNPCBullet::NPCBulletStruct& Record(int i) const {
    return npcBullets->npcBulletStructArray.at(static_cast<size_t>(i));
  }
};

}  // namespace

TEST_F(NPCBulletTest, ABulletFromBelowAimsAtThePlayersHeadAlongItsUpAxis) {
  // The player leans 90 degrees to its right: its up axis is the world's -x.
  player->transform()->SetRotation(engine::Quaternion::Euler({0, 0, 90}));
  const Vector3 head = player->transform()->position() + player->transform()->up() * 1.3f;
  const Vector3 from{0, -20, 0};
  npcBullets->FireNPCBullet(NPCBulletType::STRAIHT, from);
  const auto& b = Record(0);
  EXPECT_EQ(b.currentState, NPCBulletState::STRAIHT);
  // The head is at (-1.3, 0, 0), so the aim from (0, -20, 0) is (-1.3, 20, 0) before normalising.
  // An aim along the world's up axis would have x = 0, which the check for a negative x rules out.
  const Vector3 expected = (head - from).normalized() * npcBullets->moveSpeedMax;
  EXPECT_NEAR((b.moveVector - expected).magnitude(), 0.0f, 1e-3f);
  EXPECT_LT(b.moveVector.x, 0.0f);
  EXPECT_FLOAT_EQ(npcBullets->npcBulletArray[0]->transform()->localScale().x, 0.6f);
  EXPECT_TRUE(npcBullets->npcBulletArray[0]->isAppereEffect);
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_1PBattle_Attack), 1);
}

TEST_F(NPCBulletTest, AHomingLaunchSoundsHomingButFliesStraightWithNoSteering) {
  npcBullets->FireNPCBullet(NPCBulletType::HOMING, {0, 1.3f, -20});
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_MPBattle_Homing), 1);
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_1PBattle_Attack), 0);
  EXPECT_EQ(Record(0).currentState, NPCBulletState::HOMING);
  const Vector3 launch = Record(0).moveVector;
  // The player slips aside; with a steering gain of 0 the bullet keeps its line.
  player->transform()->SetPosition({15, 0, 0});
  RunFrames(10);
  EXPECT_EQ(Record(0).moveVector, launch);
  // The target is refreshed while the bullet flies, even though the velocity ignores it here. It
  // is the player's bare position, without the 1.3 head offset used for the launch.
  EXPECT_EQ(Record(0).targetPlayerPosition, (Vector3{15, 0, 0}));
}

TEST(NPCBulletJob, HomingSteersWithinItsSpeedLimit) {
  engine::TransformPose pose;
  std::vector<engine::TransformPose> noParents;
  engine::TransformAccess t(&pose, &noParents);
  SinglePlayBattleNPCBullet::NPCBulletStruct b;
  b.currentState = NPCBulletState::HOMING;
  b.moveSpeedMax = 10;
  b.moveSpeedAcceleration = 1;
  b.moveVector = {0, 0, 10};
  b.targetPlayerPosition = {100, 0, 0};
  SinglePlayBattleNPCBullet::NPCBulletTransformUpdate(b, t, 0.1f);
  // Pulled towards +x, then cut back to the limit.
  EXPECT_GT(b.moveVector.x, 0.0f);
  // The bullet starts at its limit of 10, so a sideways pull alone would make it faster.
  EXPECT_NEAR(b.moveVector.magnitude(), 10.0f, 1e-4f);
  // The move uses the velocity after steering and limiting; the old one would have given (0, 0,
  // 1).
  EXPECT_NEAR((t.position() - b.moveVector * 0.1f).magnitude(), 0.0f, 1e-5f);
}

TEST_F(NPCBulletTest, TheFiftyFirstLaunchIsSilentAndDoesNothing) {
  // No frame runs between the launches, so none of the 50 can land or time out and free a place.
  for (int i = 0; i < 50; ++i) npcBullets->FireNPCBullet(NPCBulletType::STRAIHT, {0, 0, -100});
  EXPECT_EQ(npcBullets->FlyingBulletCount(), 50);
  audio->seQueue.clear();
  npcBullets->FireNPCBullet(NPCBulletType::STRAIHT, {0, 0, -100});
  npcBullets->FireNPCBullet(static_cast<int>(NPCBulletType::HOMING), {0, 0, -100});
  EXPECT_EQ(npcBullets->FlyingBulletCount(), 50);
  EXPECT_TRUE(audio->seQueue.empty());
}

TEST_F(NPCBulletTest, OnlyThePlayerObjectsOwnColliderCountsAsAHit) {
  // A collider on a child of the player, far from the player's own capsule.
  auto* child = engine::GameObject::Create("BroomCollider", player->transform());
  child->transform()->SetLocalPosition({0, 0, 20});
  child->AddComponent<engine::SphereCollider>()->radius = 1.0f;
  // At 30 units per second the bullet is near z = 17 after 0.3 s, beyond the child at z = 20 but
  // still short of the player.
  npcBullets->FireNPCBullet(NPCBulletType::STRAIHT, {0, 1.3f, 26});
  RunSeconds(0.3);  // 30 units per second: through the child's sphere
  EXPECT_EQ(npcBullets->FlyingBulletCount(), 1);
  EXPECT_EQ(fsm->flightStatusConditions[0].Count(), 0);

  // The player's own collider.
  auto* own = player->AddComponent<engine::CapsuleCollider>();
  own->isTrigger = true;
  // The capsule spans y from 0 to 1.8 and so covers the bullet's path at 1.3.
  own->center = {0, 0.9f, 0};
  own->height = 1.8f;
  ASSERT_TRUE(RunUntil([&] { return npcBullets->FlyingBulletCount() == 0; }, 72 * 2));
  EXPECT_EQ(fsm->flightStatusConditions[0].Count(), 1);
  EXPECT_TRUE(log.Contains("Racer bullet 0 hit the player"));
  EXPECT_FLOAT_EQ(fsm->flightStatusConditions[0].maxSpeedStack[0], Row(ItemLot::ITEM::NPC_BULLET).maxSpeed);
  EXPECT_FALSE(npcBullets->npcBulletArray[0]->isAppereEffect);
}

TEST_F(NPCBulletTest, NothingIsLaunchedAfterTheEnd) {
  npcBullets->FireNPCBullet(NPCBulletType::STRAIHT, {0, 1.3f, -50});
  battle->GameEnd();
  EXPECT_EQ(npcBullets->FlyingBulletCount(), 0);
  EXPECT_EQ(npcBullets->npcBulletArray[0]->transform()->position(), (Vector3{99999, 99999, 99999}));
  audio->seQueue.clear();
  npcBullets->FireNPCBullet(NPCBulletType::STRAIHT, {0, 1.3f, -5});
  npcBullets->FireNPCBullet(static_cast<int>(NPCBulletType::HOMING), {0, 1.3f, -5});
  RunSeconds(1.0);
  EXPECT_EQ(npcBullets->FlyingBulletCount(), 0);
  EXPECT_TRUE(audio->seQueue.empty());
  EXPECT_EQ(fsm->flightStatusConditions[0].Count(), 0);
}

TEST_F(NPCBulletTest, BulletsLeaveTheirFlightAfterTenSeconds) {
  // In ten seconds the bullet covers about 300 of the 500 units, so time and not a hit ends this
  // flight.
  npcBullets->FireNPCBullet(NPCBulletType::STRAIHT, {0, 500, 0});
  player->transform()->SetPosition({0, 0, 0});
  RunSeconds(9.9);
  EXPECT_EQ(npcBullets->FlyingBulletCount(), 1);
  RunSeconds(0.2);
  EXPECT_EQ(npcBullets->FlyingBulletCount(), 0);
}
