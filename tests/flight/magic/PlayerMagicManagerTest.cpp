/*
 * Drives PlayerMagicManager through simulated controller poses and buttons, and checks when a wand
 * swing uses up the held item and what the cast sets off. GiveItem puts an item in hand, Swing
 * performs the gesture, and the tests then read the item fields, the racers' conditions and what
 * the fakes recorded. The turn of a swing is measured from the hand's angle at the last hold, so
 * the yaws of successive swings in one test depend on each other.
 */
#include "flight/magic/PlayerMagicManager.h"

#include <gtest/gtest.h>

#include "core/masterdata/ItemLot.h"
#include "flight/magic/ItemUseMonitor.h"
#include "flight/magic/MagicFixture.h"
#include "flight/magic/MagicGageManager.h"
#include "flight/magic/WandSwingEffect.h"

using engine::Vector3;
using engine::VRButton;
using engine::VRHand;
using ITEM = ItemLot::ITEM;

namespace {

class FakeWand : public engine::Component, public WandSwingEffect {
 public:
  int swings = 0;
  void SwingEffectActive() override { ++swings; }
};

class FakeMonitor : public engine::Component, public ItemUseMonitor {
 public:
  bool isUseItem = false;
  void SetUseItem() override { isUseItem = true; }
};

class PlayerMagicManagerTest : public flight_test::MagicFixture {
 protected:
  void SetUp() override {
    MagicFixture::SetUp();
    wand = engine::GameObject::Create("PF_Wand")->AddComponent<FakeWand>();
    auto* buffObject = engine::GameObject::Create("PF_BuffEffectManager", player->transform());
    playerEffects = buffObject->AddComponent<flight_test::FakeEffects>();
    player->AddComponent<MagicGageManager>();
    magic = player->AddComponent<PlayerMagicManager>();
    // The threshold is a squared distance: 0.02 squared is 0.0004, and the 5 cm steps of Swing
    // give 0.0025.
    magic->swingSpeedThreshold = 0.0004f;  // 2 cm in a frame
    magic->swingAngleThreshold = 20.0f;
  }
  void WandPose(Vector3 p, float yaw) { SetHand(VRHand::Right, p, {0, yaw, 0}); }
  void WandGrip(bool held) { Press(VRButton::HandTrigger, VRHand::Right, held); }
  // Turns the wand hand, takes the grip and sweeps the hand sideways for a few frames.
  void Swing(float yaw) {
    // The hand turns before the grip is taken and rests for two frames, so the new yaw is in place
    // when the hold begins.
    WandPose({0.2f, 1.1f, 0.4f}, yaw);
    RunFrames(2);
    WandGrip(true);
    RunFrames(1);
    for (int i = 1; i <= 6; ++i) {
      WandPose({0.2f + 0.05f * i, 1.1f, 0.4f}, yaw);
      RunFrames(1);
    }
  }
  // Sets the flag and the id together, as a cast clears both.
  void GiveItem(ITEM item) {
    magic->isIhaveItem = true;
    magic->hasItemID = static_cast<int>(item);
  }

  FakeWand* wand = nullptr;
  flight_test::FakeEffects* playerEffects = nullptr;
  PlayerMagicManager* magic = nullptr;
};

}  // namespace

TEST_F(PlayerMagicManagerTest, SwingingTheWandWithTheGripCastsTheHeldItem) {
  StartMagicScene();
  GiveItem(ITEM::MUSHROOM_DASH);
  Swing(45.0f);
  EXPECT_NEAR(magic->swingAngle, 45.0f, 0.1f);
  EXPECT_FALSE(magic->isIhaveItem);
  EXPECT_EQ(magic->hasItemID, 0);
  EXPECT_FALSE(magic->isPossibleToUseItems);
  ASSERT_EQ(fsm->flightStatusConditions[0].Count(), 1);
  EXPECT_GE(wand->swings, 1);
  EXPECT_TRUE(log.Contains("<color=red>PL_ItemID: 1</color>"));
  EXPECT_TRUE(log.Contains("<color=red>PL_ItemID: 0</color>"));
  // The dash's partner gesture.
  bool speedUp = false;
  // Other gestures may be recorded as well, so the list is searched and not compared whole.
  for (auto& g : animator->gestures) speedUp |= g == std::make_pair(0, PartnerAnimator::SPEED_UP);
  EXPECT_TRUE(speedUp);
}

TEST_F(PlayerMagicManagerTest, CurseCastShowsTheCurseLook) {
  StartMagicScene();
  GiveItem(ITEM::CURSE_OF_WITCH);
  Swing(45.0f);
  EXPECT_FALSE(magic->isIhaveItem);
  EXPECT_EQ(playerEffects->calls, std::vector<std::string>{"curseCast"});
  // The curse lands on racers 1 to 3, where the dash above goes to the caster, racer 0.
  for (int r = 1; r < 4; ++r) EXPECT_EQ(fsm->flightStatusConditions[r].Count(), 1);
}

TEST_F(PlayerMagicManagerTest, NoSwingWithoutASharpTurnOrWithoutAnItem) {
  StartMagicScene();
  // No item: nothing is cast.
  Swing(45.0f);
  EXPECT_TRUE(magic->isPossibleToUseItems);
  WandGrip(false);
  RunFrames(2);
  // A grip taken without turning the hand since the last hold is no swing.
  GiveItem(ITEM::LONG_DASH);
  // From 45 to 50 is a turn of 5 degrees, under the threshold of 20, although the hand sweeps as
  // fast as in a cast.
  Swing(50.0f);
  EXPECT_LT(magic->swingAngle, 20.0f);
  EXPECT_TRUE(magic->isIhaveItem);
}

TEST_F(PlayerMagicManagerTest, NextCastOnlyAfterTwoSecondsAndAReleasedGrip) {
  StartMagicScene();
  GiveItem(ITEM::MUSHROOM_DASH);
  Swing(45.0f);
  ASSERT_FALSE(magic->isPossibleToUseItems);
  // Holding the grip keeps casting disarmed however long.
  RunSeconds(3.0);
  EXPECT_FALSE(magic->isPossibleToUseItems);
  WandGrip(false);
  RunFrames(2);
  EXPECT_TRUE(magic->isPossibleToUseItems);

  GiveItem(ITEM::MUSHROOM_DASH);
  // From 45 to -10 is a turn of 55 degrees, enough for a second cast.
  Swing(-10.0f);
  ASSERT_FALSE(magic->isIhaveItem);
  WandGrip(false);
  RunSeconds(1.5);
  EXPECT_FALSE(magic->isPossibleToUseItems);
  // 1.5 + 0.6 = 2.1 seconds passes the two-second wait; the grip is already released, so only time
  // decides here.
  RunSeconds(0.6);
  EXPECT_TRUE(magic->isPossibleToUseItems);
}

TEST_F(PlayerMagicManagerTest, SwingTestWithoutTheGripOnlyLogs) {
  StartMagicScene();
  magic->swingAngle = 45.0f;
  // With this far-off last position and an angle of 45, movement and turn both pass and only the
  // grip is missing. The check is called directly, so no frame can overwrite the two values first.
  magic->preHandLocalPosiiton = {5, 5, 5};
  EXPECT_FALSE(magic->GetSwingCaneFlag());
  EXPECT_TRUE(log.Contains("Gripを握らないと発動しないよー(ToT)"));
  EXPECT_EQ(wand->swings, 0);
}

TEST_F(PlayerMagicManagerTest, TutorialCastTellsTheMonitor) {
  // Set before the scene starts, because isTutorial is expected to be true right after it.
  gm->currentMasterSceneType = ISMS_SceneType::MS_Tutorial_en_US;
  auto* monitor = engine::GameObject::Create("TutorialPlayerMonitoringManager")->AddComponent<FakeMonitor>();
  StartMagicScene();
  EXPECT_TRUE(magic->isTutorial);
  GiveItem(ITEM::MUSHROOM_DASH);
  Swing(45.0f);
  EXPECT_FALSE(magic->isIhaveItem);
  EXPECT_TRUE(monitor->isUseItem);
}
