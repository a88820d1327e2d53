// The mascot as the room's input router, through the wand: sleeping and waking, presses held
// back while the mascots move, and the first-time dialog before the first room object opens.
#include <gtest/gtest.h>

#include "tests/debug/room/map/MapFixture.h"
#include "room/myroom/AvatarObject.h"

using namespace engine;
using Mode = BaseRoomQuib::QuibMode;

namespace {

class QuibControllerTest : public map_testing::MapFixture {};

TEST_F(QuibControllerTest, APressOnNothingPutsItToSleepAndAnyPressWakesItOnceTheBraceletHasWoken) {
  EnterRoom();
  QuibController* q = quib();
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(q->currentQuibMode(), Mode::On);

  PressNothing();
  EXPECT_EQ(q->currentQuibMode(), Mode::Off);
  EXPECT_EQ(q->quibAnimation->CurrentState(), "Off");
  EXPECT_EQ(Heard("SE_Room_QuibOff"), 1);

  // While the mascot falls asleep, presses are held back.
  PullTrigger();
  EXPECT_EQ(q->currentQuibMode(), Mode::Off);
  RunSeconds(0.6f);
  EXPECT_EQ(q->watchQuibAnimation->CurrentState(), "SleepOn") << "the bracelet's mascot sleeps after the big one";
  RunSeconds(1);

  // Any press wakes it, even one on a room object, which stays closed.
  auto* avatar = Active("AvatarObject")->GetComponent<AvatarObject>();
  ASSERT_TRUE(AimAt(avatar->gameObject()));
  PullTrigger();
  EXPECT_EQ(q->currentQuibMode(), Mode::On);
  EXPECT_FALSE(avatar->IsOpen.Value());
  EXPECT_EQ(q->watchQuibAnimation->CurrentState(), "SleepOff");
  // The big mascot waits for the bracelet's "SleepOff" to reach 0.9 of its length.
  while (q->watchQuibAnimation->NormalizedTime("SleepOff") < 0.85f) {
    EXPECT_EQ(q->quibAnimation->CurrentState(), "Off");
    RunFrames(1);
  }
  EXPECT_EQ(Heard("SE_Room_QuibOn"), 0);
  while (q->watchQuibAnimation->NormalizedTime("SleepOff") < 0.9f) RunFrames(1);
  RunFrames(1);
  EXPECT_EQ(q->quibAnimation->CurrentState(), "On");
  EXPECT_EQ(Heard("SE_Room_QuibOn"), 1);

  // Held back again until both mascots are still.
  PullTrigger();
  EXPECT_FALSE(avatar->IsOpen.Value());
  RunSeconds(1);
  ASSERT_TRUE(AimAt(avatar->gameObject()));
  PullTrigger();
  EXPECT_TRUE(avatar->IsOpen.Value());
  EXPECT_EQ(q->currentQuibMode(), Mode::OpenContent);
}

TEST_F(QuibControllerTest, TheFirstOpenOfTheAvatarCornerShowsTheStoryVideoFirst) {
  EnterRoom([](SaveDataManager& s) { s.ResetMyRoomTutorial(map_testing::Tutorial::VideoSinglePlay); });
  QuibController* q = quib();
  auto* avatar = Active("AvatarObject")->GetComponent<AvatarObject>();
  ASSERT_TRUE(AimAt(avatar->gameObject()));
  PullTrigger();
  EXPECT_TRUE(log.ContainsSubstring("OpenMyRoomObject : Avatar"));
  EXPECT_TRUE(room()->DialogPlaying()) << "the first-time dialog shows first";
  EXPECT_FALSE(avatar->IsOpen.Value());
  EXPECT_TRUE(save()->IsMyRoomTutorialClear(map_testing::Tutorial::VideoSinglePlay)) << "marked as it opens";
  EXPECT_EQ(q->currentQuibMode(), Mode::OpenContent);
}

TEST_F(QuibControllerTest, APressOnNothingClosesTheOpenObjectAndWakesTheMascot) {
  EnterRoom();
  QuibController* q = quib();
  auto* avatar = Active("AvatarObject")->GetComponent<AvatarObject>();
  ASSERT_TRUE(AimAt(avatar->gameObject()));
  PullTrigger();
  ASSERT_TRUE(avatar->IsOpen.Value());
  RunSeconds(1);
  // A press on nothing while an object is open closes it.
  PressNothing();
  EXPECT_FALSE(avatar->IsOpen.Value());
  EXPECT_EQ(q->currentQuibMode(), Mode::On);
  EXPECT_EQ(q->CurrentOpenedRoomObject(), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("CloseMyRoomObject : Avatar"));
}

TEST_F(QuibControllerTest, PressesWaitForTheMapsOpeningAnimation) {
  EnterRoom();
  auto* map = Active("SinglePlayObject")->GetComponent<BaseRoomObject>();
  ASSERT_TRUE(AimAt(map->gameObject()));
  PullTrigger();
  ASSERT_TRUE(map->IsOpen.Value());
  RunSeconds(0.5f);  // the mascot's "Cursor" is done, the map's opening is not
  ASSERT_TRUE(map->IsAnimationPlaying());
  ASSERT_FALSE(quib()->quibAnimation->IsPlaying());
  PressNothing();
  EXPECT_TRUE(map->IsOpen.Value()) << "held back while the map opens";
  RunSeconds(0.5f);
  PressNothing();
  EXPECT_FALSE(map->IsOpen.Value());
}

}  // namespace
