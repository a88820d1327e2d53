/*
 * Checks the room's dialogs and its lighting changes by loading the real room on a prepared save.
 * Dialogs go through a queue: a tutorial step or gift notice opens when nothing else shows, and
 * closing one lets the next open. The save records what has been shown, so the order of marking,
 * closing and clearing matters as much as the text. A lighting change is a full reload of the
 * room, so objects found before it must be looked up again afterwards.
 */
#include <gtest/gtest.h>

#include "core/dialog/DialogManager.h"
#include "core/dialog/MediaDialogUIController.h"
#include "core/localize/CharacterManager.h"
#include "engine/video/VideoPlayer.h"
#include "tests/debug/room/myroom/RoomFixture.h"
#include "room/myroom/MyRoomLightingManager.h"
#include "engine/Application.h"
#include "engine/input/Keyboard.h"

using namespace engine;
using Tutorial = SaveDataManager::MyRoomTutorial;

namespace {

// Reaches the open dialog through the room, so these helpers need a room that has been entered.
class MyRoomSceneManagerTest : public room_testing::RoomFixture {
 protected:
  // Null while the room has no dialog manager; the room itself is not checked.
  DialogManager* dialog() const {
    auto* d = room()->myRoomDialogManager.get();
    return d ? d->dialogManager.get() : nullptr;
  }
  // Asks again on each call, because the view in use changes with the kind of dialog.
  BaseDialogUIController* openView() const { return dialog() ? dialog()->GetNowUseBaseDialogUIManager() : nullptr; }
  // The second of waiting lets the close finish and a queued dialog open, so the next check
  // already sees the follower.
  void CloseOpenDialog() {
    room()->myRoomDialogManager->CloseDialog();
    RunSeconds(1);
  }
};

// The mapping is static, so no room is loaded. FocusShopCategoryMod shares its text with the
// MyRoom step but has video 7, so text and video cannot be derived from each other.
TEST_F(MyRoomSceneManagerTest, TutorialStepsPickTheirTextAndVideo) {
  struct Case {
    Tutorial step;
    StringID text;
    int video;
  };
  const Case cases[] = {
      {Tutorial::MyRoom, StringID::TUTORIAL_MYROOM_00, 0},
      {Tutorial::VideoSinglePlay, StringID::TUTORIAL_MYROOM_01, 1},
      {Tutorial::VideoBroomCustomization, StringID::TUTORIAL_MYROOM_02, 2},
      {Tutorial::VideoShop, StringID::TUTORIAL_MYROOM_03, 3},
      {Tutorial::VideoMultiPlay, StringID::TUTORIAL_MYROOM_04, 4},
      {Tutorial::FocusShopCategoryMod, StringID::TUTORIAL_MYROOM_00, 7},
  };
  for (const auto& c : cases) {
    auto d = MyRoomSceneManager::TutorialDialogOf(c.step);
    EXPECT_EQ(d.text, c.text) << EnumName(c.step);
    EXPECT_EQ(d.videoIndex, c.video) << EnumName(c.step);
  }
}

// The step is saved when the dialog opens, not when it closes. The second entry uses the same save
// to show that the mark alone keeps the dialog away.
TEST_F(MyRoomSceneManagerTest, TheFirstVisitShowsItsVideoDialogMarkedDoneAtOnce) {
  EnterRoom();
  ASSERT_NE(room(), nullptr);
  EXPECT_TRUE(room()->DialogPlaying());
  EXPECT_TRUE(save()->IsMyRoomTutorialClear(Tutorial::MyRoom)) << "marked while the dialog still shows";
  ASSERT_NE(openView(), nullptr);
  EXPECT_EQ(dialog()->nowActiveDialogMode, DialogManager::DIALOG_MODE::MEDIA);
  auto* media = dynamic_cast<MediaDialogUIController*>(openView());
  ASSERT_NE(media, nullptr);
  EXPECT_TRUE(openView()->isDialogActive);
  CloseOpenDialog();
  EXPECT_FALSE(room()->DialogPlaying());

  // Leaving and coming back: no dialog.
  gm()->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::SC_MyRoom_LIGHTING_01_Morning, true);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_FALSE(room()->DialogPlaying());
}

// Two dialogs are due on one entry: the video shows and the gift waits in the queue. The notice
// must stay in the save until the gift's own dialog closes, since closing the video is not enough.
TEST_F(MyRoomSceneManagerTest, TheGiftWaitsForTheFirstVisitDialogAndIsClearedWhenItCloses) {
  EnterRoom([](SaveDataManager& s) {
    auto notice = std::make_shared<SaveDataManager::GameData_v1_2_0::AddMagicStoneData>();
    notice->partnerId = 7;
    notice->partnerLevel = 10;
    notice->addNum = 1;
    s.SetAddMagicStoneData(notice);
  });
  EXPECT_EQ(dialog()->nowActiveDialogMode, DialogManager::DIALOG_MODE::MEDIA) << "the tutorial's video first";
  EXPECT_EQ(room()->QueuedDialogCount(), 1u);
  CloseOpenDialog();
  EXPECT_TRUE(room()->DialogPlaying()) << "the gift still shows";
  ASSERT_NE(openView(), nullptr);
  EXPECT_EQ(dialog()->nowActiveDialogMode, DialogManager::DIALOG_MODE::QUIB);
  EXPECT_TRUE(openView()->isShowOKButton) << "the gift can be answered";
  EXPECT_TRUE(dialog()->IsDialogTransformComplete());
  EXPECT_EQ(save()->GetAddMagicStoneData()->partnerId, 7) << "cleared only when its dialog closes";
  const std::string name = CharacterManager::GetCharacterName(7);
  const std::string shown = openView()->nowDialogData ? openView()->nowDialogData->text : "";
  // The text must carry the values of the notice: the name of partner 7 and the level 10.
  EXPECT_NE(shown.find(name), std::string::npos) << shown;
  EXPECT_NE(shown.find("10"), std::string::npos) << shown;
  CloseOpenDialog();
  EXPECT_FALSE(room()->DialogPlaying());
  // -1 in the partner fields stands for no notice.
  EXPECT_EQ(save()->GetAddMagicStoneData()->partnerId, -1);
  EXPECT_EQ(save()->GetAddMagicStoneData()->partnerLevel, -1);
}

// The dialog stands one unit from the origin in the target's horizontal direction. A target at (0,
// 3, 0) has no horizontal direction, so only the height of 1.1 is left.
TEST_F(MyRoomSceneManagerTest, ATargetStraightAboveAnchorsTheDialogAtHeadHeightOverTheOrigin) {
  EnterRoomAgain();
  GameObject* above = GameObject::Create("Above");
  above->transform()->SetPosition({0, 3, 0});
  bool closed = false;
  room()->OpenTutorialDialog(Tutorial::VideoShop, above->transform(), [&] { closed = true; });
  Vector3 p = room()->dialogTransform->position();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 1.1f, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);

  GameObject* ahead = GameObject::Create("Ahead");
  ahead->transform()->SetPosition({3, 0.5f, 4});
  // The first dialog is still open, so this one waits; its position is read only after the close
  // below, which also fires the first callback.
  room()->OpenTutorialDialog(Tutorial::VideoMultiPlay, ahead->transform(), nullptr);
  CloseOpenDialog();
  EXPECT_TRUE(closed);
  p = room()->dialogTransform->position();
  // (3, 4) has length 5, which gives 0.6 and 0.8. Including the target's height of 0.5 would give
  // about 0.597 and fail the tolerance.
  EXPECT_NEAR(p.x, 0.6f, 1e-5) << "the unit direction itself, not the target";
  EXPECT_NEAR(p.z, 0.8f, 1e-5);
  Vector3 facing = room()->dialogTransform->forward();
  EXPECT_LT(facing.x, 0) << "turned towards the player";
  EXPECT_NEAR(facing.y, 0, 1e-5);

  // A step already done shows nothing and never calls back.
  bool calledAgain = false;
  // Closes the second dialog, so that anything still playing afterwards would come from the
  // repeated step. That step is already done, so its null target does no harm.
  CloseOpenDialog();
  room()->OpenTutorialDialog(Tutorial::VideoShop, nullptr, [&] { calledAgain = true; });
  EXPECT_FALSE(room()->DialogPlaying());
  RunSeconds(1);
  EXPECT_FALSE(calledAgain);
}

TEST_F(MyRoomSceneManagerTest, ChangingTheLightingReloadsTheRoomAndCountDoesNothing) {
  EnterRoomAgain();
  auto* lighting = FindObjectOfType<MyRoomLightingManager>();
  ASSERT_NE(lighting, nullptr);
  // Count only marks the end of the lighting types and must not start a load.
  lighting->ChangeLighting(MyRoomLightingManager::LightingType::Count);
  EXPECT_FALSE(gm()->IsLoading);
  // The first entry may have logged the same line, so the log is emptied to prove that the room
  // was set up again. The room is already at noon, so picking the current lighting reloads too.
  log.Clear();
  lighting->ChangeLighting(MyRoomLightingManager::LightingType::Noon);
  EXPECT_TRUE(gm()->IsLoading);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(ToInt(gm()->currentChildSceneType), 75);
  // The entry asks for the ja_JP room, yet en_US is the one in place after the reload.
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_MyRoom_en_US);
  EXPECT_TRUE(log.Contains("MyRoomSceneManager.SceneInit()"));
}

// Development builds: N steps the lighting on from the manager's own field, whatever scene is
// loaded; a shipped build ignores the key.
TEST_F(MyRoomSceneManagerTest, TheLightingKeyStepsFromTheFieldNotFromTheSceneLoaded) {
  EnterRoom([](SaveDataManager& s) { s.ClearMyRoomTutorial(Tutorial::MyRoom); },
            SC_SceneType::SC_MyRoom_LIGHTING_04_Night);
  RunFrames(2);
  Application::SetDebugBuild(false);
  Keyboard::Press(KeyCode::N);
  RunFrames(2);
  // The key is released before the next press, so that the second one counts as a new press.
  Keyboard::ReleaseAll();
  EXPECT_FALSE(gm()->IsLoading) << "a shipped build ignores the key";
  Application::SetDebugBuild(true);
  Keyboard::Press(KeyCode::N);
  RunFrames(1);
  Keyboard::ReleaseAll();
  EXPECT_TRUE(gm()->IsLoading);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(gm()->currentChildSceneType, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon)
      << "the field starts at Morning, so the first press in the night room loads noon";
}

}  // namespace
