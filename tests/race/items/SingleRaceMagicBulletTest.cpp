/*
 * Checks the player's magic bullet from trigger to hit: when a shot is fired and paid for, how it
 * flies, what it does to a racer and how scene objects are looked up by name. The fixture builds a
 * wand, a gauge and a manager, and the tests then set the trigger and magic points by hand and let
 * time run. Shots are found by searching the scene, so each count covers the shots alive at that
 * moment.
 */
#include "race/items/SingleRaceMagicBulletManager.h"

#include <gtest/gtest.h>

#include "engine/Find.h"
#include "race/items/ItemsFixture.h"
#include "race/items/SingleRaceMagicBulletFiredBullet.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class SingleRaceMagicBulletTest : public items_test::ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    StartMagicScene();
    // With no refill, the gauge changes just by what shots cost, so exact values such as 10 - 4 =
    // 6 can be expected.
    gage->magicIncreaseRatio = 0;
    wand = GameObject::Create(SingleRaceMagicBulletManager::kWandName);
    wand->transform()->SetPosition({0, 1, 0});
    wand->transform()->SetEulerAngles({0, 90, 0});  // pointing along +x
    bullets = GameObject::Create("PF_SingleRaceMagicBulletManager")->AddComponent<SingleRaceMagicBulletManager>();
    // Must be set before Init, which takes the reload time over into timeToCompleteReloadNum.
    bullets->multiBattleItemStatus.TimeToCompleteReloadNum = 0.25f;
    bullets->Init(player, gage);
  }
  std::vector<SingleRaceMagicBulletFiredBullet*> Shots() const {
    return engine::FindObjectsOfType<SingleRaceMagicBulletFiredBullet>();
  }

  GameObject* wand = nullptr;
  SingleRaceMagicBulletManager* bullets = nullptr;
};

TEST_F(SingleRaceMagicBulletTest, FiresWhenArmedReloadedAndPaidForAndWaitsOtherwise) {
  EXPECT_FLOAT_EQ(bullets->timeToCompleteReloadNum, 0.25f);
  gage->magicPoint = 10;  // two shots of 4
  bullets->isInputMagicBulletTrigger = true;
  RunSeconds(0.2);
  EXPECT_TRUE(Shots().empty());  // still reloading
  RunSeconds(0.1);
  ASSERT_EQ(Shots().size(), 1u);
  EXPECT_FLOAT_EQ(gage->magicPoint, 6);
  RunSeconds(0.3);
  EXPECT_EQ(Shots().size(), 2u);
  // Too little magic: refused by the gauge, the shot stays ready.
  RunSeconds(1.0);
  // Two shots took 10 down to 2, less than the 4 a third one costs.
  EXPECT_EQ(Shots().size(), 2u);
  EXPECT_TRUE(bullets->isReadyToFire);
  gage->magicPoint = 4;
  RunFrames(1);
  EXPECT_EQ(Shots().size(), 3u);
}

TEST_F(SingleRaceMagicBulletTest, AShotFliesStraightForFiveSecondsAndGoes) {
  gage->magicPoint = 4;
  bullets->isInputMagicBulletTrigger = true;
  RunSeconds(0.3);
  bullets->isInputMagicBulletTrigger = false;
  ASSERT_EQ(Shots().size(), 1u);
  // A Ref turns false once its shot is destroyed, where a raw pointer would dangle.
  engine::Ref<SingleRaceMagicBulletFiredBullet> shot(Shots()[0]);
  EXPECT_FLOAT_EQ(shot->speed, 40.0f);  // the shipped template's tuning
  const Vector3 from = shot->transform()->position();
  RunSeconds(1.0);
  const Vector3 moved = shot->transform()->position() - from;
  EXPECT_NEAR(moved.x, 40.0f, 1.0f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
  EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
  // With the second already flown this makes 5.1 s, just past the shot's lifetime.
  RunSeconds(4.1);
  EXPECT_FALSE(shot);
}

TEST_F(SingleRaceMagicBulletTest, AShotCastsTheBulletOnTheFirstRacerItTouches) {
  // On the line of fire at the wand's height: 20 units at 40 per second is reached after about 0.5
  // s.
  SingleRaceCPU* racer = AddRacer(2, {20, 1, 0});
  gage->magicPoint = 4;
  bullets->isInputMagicBulletTrigger = true;
  RunSeconds(0.3);
  bullets->isInputMagicBulletTrigger = false;
  ASSERT_EQ(Shots().size(), 1u);
  engine::Ref<SingleRaceMagicBulletFiredBullet> shot(Shots()[0]);
  RunSeconds(1.0);
  // Gone after about one second, so the hit ended it and not the five-second limit.
  EXPECT_FALSE(shot);
  EXPECT_EQ(fsm->flightStatusConditions[racer->npcID].Count(), 1);
  EXPECT_EQ(fsm->flightStatusConditions[0].Count(), 0);
}

// A breadth-first search would return the Target directly under Root; depth first goes through A
// and meets the deeper one before it. The root itself is not counted among its children, hence 3.
TEST_F(SingleRaceMagicBulletTest, DescendantsAreFoundDepthFirstByExactName) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* deep = GameObject::Create("Target", a->transform());
  GameObject::Create("Target", root->transform());
  EXPECT_EQ(SingleRaceMagicBulletManager::GetObjectInAllChildren(root, "Target"), deep);
  EXPECT_EQ(SingleRaceMagicBulletManager::GetObjectInAllChildren(root, "target"), nullptr);
  EXPECT_EQ(SingleRaceMagicBulletManager::GetObjectInAllChildren(nullptr, "Target"), nullptr);
  std::vector<GameObject*> all;
  SingleRaceMagicBulletManager::GetChildren(root, all);
  EXPECT_EQ(all.size(), 3u);
}

}  // namespace
