/*
 * Drives the room's menu objects directly through their enter, exit, select and unselect calls,
 * without aiming a wand. The objects share a pattern: opening flips IsOpen and turns the collider
 * off, closing reverses both. The scale effect works on top of them by shrinking the menu objects
 * while it animates values on the room's material. Much of this runs on timers, so the waits sit
 * just before or just after the moment when something is due.
 */
#include <gtest/gtest.h>

#include "core/dialog/SystemDialogManager.h"
#include "core/localize/LocalizeManager.h"
#include "tests/debug/room/myroom/RoomFixture.h"
#include "room/myroom/AvatarObject.h"
#include "room/myroom/GalleryObject.h"
#include "room/myroom/MultiPlayObject.h"
#include "room/myroom/MyRoomScaleEffectController.h"
#include "engine/Application.h"
#include "engine/input/Keyboard.h"

using namespace engine;

namespace {

// Stands in for the online menu and counts the calls, so a test can tell a refused opening from
// one that reached the menu.
class RecordingMenu : public BaseMultiPlayMenu {
 public:
  int opened = 0, closed = 0;
  void OpenUI() override { ++opened; }
  void CloseUI() override { ++closed; }
};

class RoomObjectsTest : public room_testing::RoomFixture {
 protected:
  // Every test starts in a room without the first-visit dialog; the two extra frames let the
  // room's objects settle into their starting state.
  void SetUp() override {
    RoomFixture::SetUp();
    EnterRoomAgain();
    RunFrames(2);
  }
};

// Hovering shows the title and hides the effect, and the exit's argument decides whether a timer
// will bring the effect back.
TEST_F(RoomObjectsTest, TheMenuEffectComesBackFiveSecondsAfterTheLastExit) {
  auto* avatar = Find<AvatarObject>("AvatarObject");
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->ObjectType(), MyRoomObjectType::Avatar);
  GameObject* vfx = avatar->menuVFX.get();
  ASSERT_NE(vfx, nullptr);
  EXPECT_FALSE(avatar->titleRootObject->activeSelf()) << "hidden at start";

  // Each round takes 2.5 s, so the exits fall at 0.5, 3.0 and 5.5 s. Had the first timer survived,
  // the effect would be back at 5.5 s, before the check at 7.5 s.
  for (int i = 0; i < 3; ++i) {
    avatar->RaycastEnter();
    EXPECT_TRUE(avatar->titleRootObject->activeSelf());
    EXPECT_FALSE(vfx->activeSelf());
    RunSeconds(0.5);
    avatar->RaycastExit(true);
    EXPECT_FALSE(avatar->titleRootObject->activeSelf());
    RunSeconds(2);
  }
  EXPECT_FALSE(vfx->activeSelf()) << "each enter cancelled the pending timer";
  // The last exit is now 4.9 s old and, after the next wait, 5.1 s, which places the return
  // between the two.
  RunSeconds(2.9);
  EXPECT_FALSE(vfx->activeSelf());
  RunSeconds(0.2);
  EXPECT_TRUE(vfx->activeSelf()) << "5 s after the last exit";

  // While an object is open the mascot leaves with no timer: the effect stays hidden.
  avatar->RaycastEnter();
  avatar->RaycastExit(false);
  RunSeconds(6);
  EXPECT_FALSE(vfx->activeSelf());
  // An explicit switch cancels a pending timer too.
  avatar->RaycastExit(true);
  // Six seconds are longer than the timer, so an effect still hidden afterwards means that the
  // pending return was dropped and not just late.
  avatar->SetMenuVFXActive(false);
  RunSeconds(6);
  EXPECT_FALSE(vfx->activeSelf());
}

TEST_F(RoomObjectsTest, OpeningPlaysTheAnimationAndTurnsTheColliderOff) {
  auto* gallery = Find<GalleryObject>("GalleryObject");
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->ObjectType(), MyRoomObjectType::Gallery);
  std::vector<bool> seen;
  // Subscribing delivers the current value at once, which is the leading false in the sequence
  // expected at the end.
  gallery->IsOpenObservable().Subscribe([&](bool v) { seen.push_back(v); });
  gallery->SelectedAction();
  EXPECT_TRUE(gallery->IsOpen.Value());
  EXPECT_FALSE(gallery->collider->enabled());
  EXPECT_TRUE(gallery->IsAnimationPlaying());
  EXPECT_EQ(gallery->animationPlayer->CurrentState(), "MyRoomContentOpen");
  RunSeconds(1);
  EXPECT_FALSE(gallery->IsAnimationPlaying());
  gallery->UnSelectedAction();
  EXPECT_EQ(gallery->animationPlayer->CurrentState(), "MyRoomContentClose");
  // The collider is back as soon as the closing starts, without waiting for its animation.
  EXPECT_TRUE(gallery->collider->enabled());
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

// A refused opening must leave the entry as it was, closed and still selectable, so the same
// object can open on the next try.
TEST_F(RoomObjectsTest, TheOnlineEntryOpensOnlyWhenTheNetworkCanBeReached) {
  auto* entry = Find<MultiPlayObject>("MultiPlayObject");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->ObjectType(), MyRoomObjectType::MultiPlay);
  auto* menu = GameObject::Create("OnlineMenu")->AddComponent<RecordingMenu>();
  // Replaces the room's own menu before the first selection, so both attempts are counted by the
  // same recorder.
  entry->multiPlaySystem = menu;

  Reachability::SetQuery([] { return false; });
  entry->SelectedAction();
  EXPECT_FALSE(entry->IsOpen.Value());
  EXPECT_TRUE(entry->collider->enabled());
  EXPECT_EQ(menu->opened, 0);
  SystemDialogManager* dialogs = GameInstance::SystemDialogManager();
  ASSERT_TRUE(dialogs->dialogData);
  EXPECT_EQ(dialogs->dialogData->text, GameInstance::LocalizeManager()->GetText(StringID::MULTI_NETWORK_CHECK_ERROR));
  // Closes the error dialog before the second attempt.
  dialogs->CloseDialog();

  Reachability::SetQuery([] { return true; });
  entry->SelectedAction();
  EXPECT_TRUE(entry->IsOpen.Value());
  EXPECT_FALSE(entry->collider->enabled());
  EXPECT_EQ(menu->opened, 1);
  entry->UnSelectedAction();
  EXPECT_FALSE(entry->IsOpen.Value());
  EXPECT_TRUE(entry->collider->enabled());
  EXPECT_EQ(menu->closed, 1);

  // The icon and the text are changed by separate calls, and neither depends on the entry being
  // open.
  entry->ChangeIconToComingSoon();
  EXPECT_EQ(entry->multiIconSpriteRenderer->sprite, entry->comingSoonSprite);
  EXPECT_FLOAT_EQ(entry->multiIconSpriteRenderer->transform()->localScale().x, 0.5f);
  entry->ChangeOverviewText(StringID::MENU_MYROOM_MULTI_PLAY_DESCRIPTION_COMING_SOON);
  EXPECT_EQ(entry->overviewText.richText->text(),
            GameInstance::LocalizeManager()->GetText(StringID::MENU_MYROOM_MULTI_PLAY_DESCRIPTION_COMING_SOON));
}

TEST_F(RoomObjectsTest, TheScaleEffectShrinksTheMenuObjectsAndTheLastCallWins) {
  auto* effect = room()->myRoomScaleEffectController.get();
  ASSERT_NE(effect, nullptr);
  ASSERT_FALSE(effect->meshRenderers.empty());
  // The shared material is the one the effect writes to, so its values can be read from here at
  // any moment.
  MaterialPtr m = effect->meshRenderers.back()->sharedMaterial();
  EXPECT_TRUE(m->IsKeywordEnabled("MyRoomScaleEffect_ON"));
  EXPECT_EQ(m->GetTextureOffset("_MyRoomEffect_Texture"), (Vector2{2, 2}));
  Transform* menuObject = effect->menuObjectArray.front().get();
  // Taken before the first shrink; the later restores are compared with this exact scale.
  const Vector3 rest = menuObject->localScale();

  effect->EnableScaleEffect();
  EXPECT_FLOAT_EQ(effect->postProcessVolume->weight, 0);
  EXPECT_FLOAT_EQ(m->GetFloat("_HighlightColorPower"), 0);
  // The transition value jumps to 1 and falls back to 0 while the scale value rises to 1. At 0.25
  // s it is still above a half, and by 0.6 s both have arrived.
  RunSeconds(0.25);
  EXPECT_GT(m->GetFloat("_MyRoomTransitionEffectValue"), 0.5f) << "on its way back from 1";
  RunSeconds(0.35);
  EXPECT_FLOAT_EQ(m->GetFloat("_MyRoomScaleEffectValue"), 1);
  EXPECT_FLOAT_EQ(m->GetFloat("_MyRoomTransitionEffectValue"), 0);
  EXPECT_EQ(menuObject->localScale(), (Vector3{0, 0, 0}));

  // Enable then disable at once: the menu objects end at their rest scale.
  effect->DisableScaleEffect();
  // The menu object is at zero scale here, with no frame run between the three calls. The rest
  // scale must therefore be remembered from earlier, because reading it again now would restore
  // the object to zero.
  effect->EnableScaleEffect();
  effect->DisableScaleEffect();
  RunSeconds(0.6);
  EXPECT_EQ(menuObject->localScale(), rest);
  EXPECT_FLOAT_EQ(m->GetFloat("_HighlightColorPower"), 1);
  EXPECT_FLOAT_EQ(effect->postProcessVolume->weight, 1);

  effect->EnableScaleEffect();
  RunSeconds(0.6);
  // Disposing while the menu is shrunk must restore it at once, since no frame runs before the
  // checks. The material is reset as well, as it is shared beyond this effect.
  room()->Dispose();
  EXPECT_EQ(menuObject->localScale(), rest);
  EXPECT_FLOAT_EQ(m->GetFloat("_MyRoomScaleEffectValue"), 0);
}

// With null for the room model there is no material to animate, so enabling the effect must not
// shrink the menu either: it stays at 2 and does not go to 0.
TEST_F(RoomObjectsTest, WithoutARoomModelTheEffectOnlyRestoresTheMenu) {
  auto* effect = GameObject::Create("Effect")->AddComponent<MyRoomScaleEffectController>();
  Transform* menu = GameObject::Create("Menu")->transform();
  menu->SetLocalScale({2, 2, 2});
  effect->menuObjectArray = {menu};
  effect->InitScaleEffectSetting(nullptr);
  effect->EnableScaleEffect();
  RunSeconds(0.5);
  EXPECT_EQ(menu->localScale(), (Vector3{2, 2, 2}));
}

// Development builds: P plays the open effect and O the close effect; a shipped build ignores both.
TEST_F(RoomObjectsTest, TheEffectKeysPlayTheScaleEffectInADevelopmentBuild) {
  auto* effect = room()->myRoomScaleEffectController.get();
  ASSERT_NE(effect, nullptr);
  MaterialPtr m = effect->meshRenderers.back()->sharedMaterial();
  // Holds the key for a single frame, then waits 0.6 s so that the whole effect has played before
  // the values are read.
  auto tap = [&](KeyCode key) {
    Keyboard::Press(key);
    RunFrames(1);
    Keyboard::ReleaseAll();
    RunSeconds(0.6);
  };
  Application::SetDebugBuild(false);
  tap(KeyCode::P);
  EXPECT_FLOAT_EQ(m->GetFloat("_MyRoomScaleEffectValue"), 0) << "a shipped build ignores the key";
  Application::SetDebugBuild(true);
  tap(KeyCode::P);
  // The open effect ends with the scale value at 1 and the post-processing weight at 0; the close
  // effect below must bring both back.
  EXPECT_FLOAT_EQ(m->GetFloat("_MyRoomScaleEffectValue"), 1);
  EXPECT_FLOAT_EQ(effect->postProcessVolume->weight, 0);
  tap(KeyCode::O);
  EXPECT_FLOAT_EQ(m->GetFloat("_MyRoomScaleEffectValue"), 0);
  EXPECT_FLOAT_EQ(m->GetFloat("_HighlightColorPower"), 1);
  EXPECT_FLOAT_EQ(effect->postProcessVolume->weight, 1);
}

}  // namespace
