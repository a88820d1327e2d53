/*
 * Drives the dialog managers through simulated frames and checks what a request does to the views,
 * the pointer's handlers and the log. The tests share a fixture that builds a system dialog under
 * a player rig; a request enters through the system manager, the dialog manager picks the
 * Standard, Quib or Media view, and the test reads that view's state. Opening and closing take
 * about 0.6 s, so tests run frames between a request and the checks that depend on it. A dialog
 * ends by a trigger press on its OK button, by CloseDialog, by a request for another look or, for
 * some videos, by itself.
 */
#include <gtest/gtest.h>

#include "core/audio/clips/IS_GameInstance_AC_Enum.h"
#include "core/dialog/MasterSceneDialogManager.h"
#include "core/dialog/MediaDialogUIController.h"
#include "core/dialog/SystemDialogManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameManager.h"
#include "core/ui/UiTestScene.h"

namespace {

// Adds the dialog managers to the UI scene of the base class, which supplies the hand, its
// pointer, the log and the frame stepping used below.
class DialogTest : public ui_test::UiTestScene {
 protected:
  // The order counts: the managers are registered, the rig exists and the template path and videos
  // are set before Init, which builds the dialog from them.
  void SetUp() override {
    UiTestScene::SetUp();
    auto* holder = engine::GameObject::Create("Holders");
    holder->SetActive(false);  // managers without their start-up
    gameManager = holder->AddComponent<GameManager>();
    localize = holder->AddComponent<LocalizeManager>();
    GameInstance::SetForTest(gameManager);
    GameInstance::SetForTest(localize);
    rig = engine::GameObject::Create("PF_PlayerRig(Clone)");
    gameManager->PlayerObject = rig;
    system = engine::GameObject::Create("SystemDialogManager")->AddComponent<SystemDialogManager>();
    system->PF_Dialog.path = "templates/PF_Dialog";
    // Japanese has two videos and English one, so index 1 forces the fall back to Japanese. The
    // lengths 2.0, 3.0 and 2.5 are all different, so a length alone tells which clip was chosen.
    system->videoClip_ja_JP_List = {std::make_shared<engine::VideoClip>("ja0", 2.0),
                                    std::make_shared<engine::VideoClip>("ja1", 3.0)};
    system->videoClip_en_US_List = {std::make_shared<engine::VideoClip>("en0", 2.5)};
    GameInstance::SetForTest(system);
    system->Init();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use manager
    // without checking it.
    ASSERT_TRUE(system->dialogManager);
    manager = system->dialogManager.get();
    // The dialog in front of the head, which looks along +z.
    handPointer->EnableUpdateRaycasting(false);
  }

  // Finds one of the dialog's child views, "Standard", "Quib" or "Media". The result of Find is
  // used unchecked, so the name must exist in the template.
  BaseDialogUIController* View(const char* name) {
    return system->dialogObject->transform()->Find(name)->gameObject()->GetComponent<BaseDialogUIController>();
  }
  engine::GameObject* Body(const char* view) {
    return system->dialogObject->transform()->Find(std::string(view) + "/Body")->gameObject();
  }
  // The object the ray hits. Its parents are Plate, Frame and DialogOKButton, which makes
  // DialogOKButton the third ancestor, the one the OK handler looks at.
  engine::GameObject* OKHit(const char* view) {
    return system->dialogObject->transform()->Find(std::string(view) + "/Body/DialogOKButton/Frame/Plate/Hit")->gameObject();
  }
  DialogButtonView* OKButton(const char* view) { return View(view)->okButton.get(); }
  engine::TextMesh* Text(const char* view) {
    return system->dialogObject->transform()->Find(std::string(view) + "/Body/Text")->gameObject()->GetComponent<engine::TextMesh>();
  }
  // Turns the hand, and with it the ray, toward the target's position; the ray's new hit takes
  // effect only when the pointer is next updated.
  void PointAt(engine::GameObject* target) { hand->transform()->LookAt(target->transform()->position()); }
  void PointAway() { hand->transform()->LookAt({0, -50, 0.1f}); }

  // Borrowed pointers, filled anew by SetUp. The dialog manager is owned by the system manager and
  // lives no longer than that.
  GameManager* gameManager = nullptr;
  LocalizeManager* localize = nullptr;
  engine::GameObject* rig = nullptr;
  SystemDialogManager* system = nullptr;
  DialogManager* manager = nullptr;
};

TEST_F(DialogTest, TheDialogIsCreatedUnderTheRig) {
  EXPECT_EQ(system->dialogObject->name(), "SystemDialog");
  EXPECT_EQ(system->dialogObject->transform()->parent(), rig->transform());
  EXPECT_EQ(manager->dominantUIRayCaster.get(), handPointer);
  EXPECT_FALSE(manager->isTutorial);
  EXPECT_EQ(handPointer->HandlerCount(), 1u);  // the OK handler
}

TEST_F(DialogTest, ATextDialogShowsItsTextAndOKButtonAfterSixTenths) {
  int closed = 0;
  system->ShowText("こんにちは", false, nullptr, [&] { ++closed; });
  BaseDialogUIController* view = View("Standard");
  EXPECT_EQ(manager->GetNowUseBaseDialogUIManager(), view);
  EXPECT_TRUE(Body("Standard")->activeSelf());
  // The opening animation starts at once, while the text, the OK button and the completed flag
  // wait for the delay.
  EXPECT_TRUE(view->animator_Dialog->IsTriggerSet("isTriggerOpen"));
  EXPECT_FALSE(manager->IsDialogTransformComplete());
  // The default place: 1 m ahead of the camera, facing it.
  EXPECT_EQ(view->dialogTargetPosition->position(), engine::Vector3(0, 0, 1));
  EXPECT_NEAR(view->dialogTargetPosition->forward().z, -1.0f, 1e-5f);

  // The two runs bracket the 0.6 s delay at 72 frames a second: 42 / 72 = 0.583 is still too
  // early, 44 / 72 = 0.611 is past it.
  RunFrames(42);  // 0.583 s
  EXPECT_FALSE(view->isShowOKButton);
  EXPECT_EQ(Text("Standard")->text(), "");
  RunFrames(2);  // 0.611 s
  EXPECT_TRUE(view->isShowOKButton);
  EXPECT_TRUE(manager->IsDialogTransformComplete());
  EXPECT_EQ(OKButton("Standard")->currentState, DialogButtonView::State::Open);
  EXPECT_TRUE(OKButton("Standard")->animator->GetBool("isOpen"));
  EXPECT_TRUE(handPointer->EnableUpdateRaycasting());
  EXPECT_EQ(Text("Standard")->text(), "こんにちは");
  EXPECT_TRUE(Text("Standard")->isReading());
  EXPECT_FALSE(Text("Standard")->isFastReading());

  // The OK button under the ray and the trigger: closed, the action once.
  PointAt(OKHit("Standard"));
  PressTrigger();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(view->isDialogActive);
  EXPECT_EQ(manager->GetNowUseBaseDialogUIManager(), nullptr);
  EXPECT_EQ(Text("Standard")->text(), "");
  EXPECT_TRUE(view->animator_Dialog->IsTriggerSet("isTriggerClose"));
  EXPECT_EQ(OKButton("Standard")->currentState, DialogButtonView::State::Close);
  // Closing has two steps. The state and text are cleared at once, but the body stays active so
  // the closing animation can be seen, and is switched off about 0.6 s later.
  EXPECT_TRUE(Body("Standard")->activeSelf());
  RunSeconds(0.62);
  EXPECT_FALSE(Body("Standard")->activeSelf());
  // A press with nothing open must not run the action a second time.
  PressTrigger();
  EXPECT_EQ(closed, 1);
}

// The handler goes by the hit object's place in the hierarchy, not by which button it is: it
// climbs three parents and compares the name.
TEST_F(DialogTest, TheOKHandlerLooksAtTheThirdAncestor) {
  system->ShowText("a");
  // A hit on an object with fewer ancestors does nothing.
  auto* shallow = MakeButton("Shallow", {0, 0, 3});
  PointAt(shallow);
  PressTrigger();
  EXPECT_TRUE(View("Standard")->isDialogActive);
  PointAway();
  PressTrigger();  // no hit
  EXPECT_TRUE(View("Standard")->isDialogActive);
  // Third ancestor named "DialogOKButton": closes even before the OK button shows.
  auto* okRoot = engine::GameObject::Create("DialogOKButton");
  // Builds the chain DialogOKButton, a, b, c. From c the first parent is b, the second a and the
  // third DialogOKButton, so a press on c counts as OK.
  auto* a = engine::GameObject::Create("a", okRoot->transform());
  auto* b = engine::GameObject::Create("b", a->transform());
  MakeButton("c", {0, 1, 3}, b->transform());
  PointAt(b->transform()->GetChild(0)->gameObject());
  PressTrigger();
  EXPECT_FALSE(View("Standard")->isDialogActive);
}

// A request for the look already open is not a new dialog. The first request's data and close
// action stay in force, and the second one's action is dropped.
TEST_F(DialogTest, ASecondTextOfTheSameLookOnlyReplacesTheText) {
  int first = 0, second = 0;
  system->ShowText("one", false, nullptr, [&] { ++first; });
  RunSeconds(0.7);
  system->ShowText("two", false, nullptr, [&] { ++second; });
  EXPECT_EQ(Text("Standard")->text(), "two");
  EXPECT_TRUE(Text("Standard")->isReading());
  // Zero visible characters means the replacement text types out from its start instead of
  // continuing where the first one was.
  EXPECT_EQ(Text("Standard")->maxVisibleCharacters(), 0);
  EXPECT_EQ(View("Standard")->nowDialogData->text, "one");
  system->CloseDialog();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // Nothing is open: further closes and text updates do nothing.
  system->CloseDialog();
  system->UpdateDialogText("x");
  EXPECT_EQ(Text("Standard")->text(), "");
}

// The mascot flag selects the Quib look, a picture the Media look, and neither the Standard one.
// Changing the look closes the open view first, so its close action runs, unlike a second text of
// the same look.
TEST_F(DialogTest, LooksArePickedByPictureVideoAndMascotFlag) {
  system->ShowText("quib", true);
  EXPECT_EQ(manager->nowActiveDialogMode, DialogManager::DIALOG_MODE::QUIB);
  EXPECT_EQ(manager->GetNowUseBaseDialogUIManager(), View("Quib"));
  int mediaClosed = 0;
  int index = system->AddSprite(std::make_shared<engine::Sprite>("pic"));
  system->ShowTextAndImage("picture", index, nullptr, [&] { ++mediaClosed; });
  EXPECT_FALSE(View("Quib")->isDialogActive);
  EXPECT_EQ(manager->nowActiveDialogMode, DialogManager::DIALOG_MODE::MEDIA);
  // A text request while the media dialog is open closes it (its action runs).
  system->ShowText("plain");
  EXPECT_EQ(mediaClosed, 1);
  EXPECT_EQ(manager->nowActiveDialogMode, DialogManager::DIALOG_MODE::STANDARD);
  EXPECT_TRUE(View("Standard")->isDialogActive);
}

TEST_F(DialogTest, APictureShowsWithTheText) {
  int index = system->AddSprite(std::make_shared<engine::Sprite>("pic"));
  system->ShowTextAndImage("with picture", index);
  auto* media = dynamic_cast<MediaDialogUIController*>(View("Media"));
  ASSERT_NE(media, nullptr);
  // The picture is held back with the text until the dialog has opened, but on closing it vanishes
  // at once without waiting for the animation.
  EXPECT_FALSE(media->spriteRenderer->gameObject()->activeSelf());
  RunSeconds(0.62);
  EXPECT_TRUE(media->spriteRenderer->gameObject()->activeSelf());
  EXPECT_EQ(media->spriteRenderer->sprite->name, "pic");
  EXPECT_TRUE(media->isShowOKButton);
  system->CloseDialog();
  EXPECT_FALSE(media->spriteRenderer->gameObject()->activeSelf());
}

TEST_F(DialogTest, AVideoDialogOpensWhenPreparedAndShowsItsOKButtonAfterTheVideo) {
  system->ShowTextAndVideo("video", 0);
  auto* media = dynamic_cast<MediaDialogUIController*>(View("Media"));
  // Video requests have an extra stage: the dialog stays shut until the clip is prepared, then
  // opens, and playback begins only once the opening is complete.
  EXPECT_TRUE(media->isPreparingVideo);
  EXPECT_FALSE(media->animator_Dialog->IsTriggerSet("isTriggerOpen"));
  RunFrames(1);  // prepared
  EXPECT_FALSE(media->isPreparingVideo);
  EXPECT_TRUE(media->animator_Dialog->IsTriggerSet("isTriggerOpen"));
  EXPECT_FALSE(media->videoPlayer->isPlaying());
  RunSeconds(0.62);
  EXPECT_TRUE(media->videoPlayer->isPlaying());
  EXPECT_EQ(media->screenMaterial->GetColor("_BaseColor").a, 1.0f);
  EXPECT_FALSE(media->isShowOKButton);  // no OK button with the text
  EXPECT_EQ(Text("Media")->text(), "video");
  // The OK button the video's length (2 s) after the request.
  ASSERT_TRUE(RunUntil([&] { return media->isShowOKButton; }));
  // The 2 s count from the request at time 0, not from the start of playback at about 0.6 s. The
  // tolerance is one frame, since time advances in steps of 1/72 s.
  EXPECT_NEAR(engine::Time::unscaledTime(), 2.0, 1.0 / 72 + 1e-4);
  EXPECT_TRUE(media->isDialogActive);
}

TEST_F(DialogTest, AVideoDialogClosesAtTheVideosEnd) {
  int closed = 0;
  // With these flags the dialog closes itself when the video's time is up and does not show an OK
  // button.
  system->ShowTextAndVideo("video", 0, nullptr, [&] { ++closed; }, true, true, false);
  auto* media = dynamic_cast<MediaDialogUIController*>(View("Media"));
  RunFrames(1);  // prepared and opened
  ASSERT_TRUE(RunUntil([&] { return closed > 0; }));
  // The window is centred one frame past 2 s, which leaves room for the frame spent preparing: it
  // spans about 2.0 to 2.028 s.
  EXPECT_NEAR(engine::Time::unscaledTime(), 2.0 + 1.0 / 72, 1.0 / 72 + 1e-4);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(media->isDialogActive);
  EXPECT_FALSE(media->isShowOKButton);
  EXPECT_EQ(media->screenMaterial->GetColor("_BaseColor").a, 0.0f);

  // The view closed by itself; the next media request opens it again.
  system->ShowTextAndVideo("again", 1, nullptr, nullptr, false, false, true);
  EXPECT_TRUE(media->isDialogActive);
  EXPECT_TRUE(media->videoPlayer->isLooping);
  RunFrames(1);
  EXPECT_TRUE(media->animator_Dialog->IsTriggerSet("isTriggerOpen"));
}

TEST_F(DialogTest, FocusLossHoldsTheVideoAndTheAutoClose) {
  int closed = 0;
  system->ShowTextAndVideo("video", 0, nullptr, [&] { ++closed; }, true, true, false);
  auto* media = dynamic_cast<MediaDialogUIController*>(View("Media"));
  RunSeconds(1.0);
  EXPECT_TRUE(media->videoPlayer->isPlaying());
  engine::Engine::SetApplicationFocus(false);
  EXPECT_FALSE(media->videoPlayer->isPlaying());
  EXPECT_TRUE(media->isVideoPaused);
  RunSeconds(5);
  EXPECT_EQ(closed, 0);
  engine::Engine::SetApplicationFocus(true);
  EXPECT_TRUE(media->videoPlayer->isPlaying());
  RunSeconds(0.9);
  EXPECT_EQ(closed, 0);
  RunSeconds(0.2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(media->isShowOKButton);  // hidden by the request
}

TEST_F(DialogTest, VideosFollowTheVoiceLanguage) {
  localize->currentVoiceLanguage = LocalizeManager::kEnglish;
  system->ShowTextAndVideo("v", 0);
  auto* media = dynamic_cast<MediaDialogUIController*>(View("Media"));
  EXPECT_EQ(media->videoPlayer->clip->name, "en0");
  EXPECT_FALSE(log.Contains("多言語ボイス用動画が見つからなかったので、日本語ボイス用動画を設定します。"));
  system->ShowTextAndVideo("v", 1);
  EXPECT_EQ(media->videoPlayer->clip->name, "ja1");
  EXPECT_TRUE(log.Contains("多言語ボイス用動画が見つからなかったので、日本語ボイス用動画を設定します。"));

  struct Case {
    int voice, index;
    float length;
  };
  // English index 1 has no clip of its own and gives the Japanese 3.0. An index that is in neither
  // list, or negative, gives -1.
  for (Case c : {Case{LocalizeManager::kEnglish, 0, 2.5f}, Case{LocalizeManager::kEnglish, 1, 3.0f},
                 Case{LocalizeManager::kEnglish, 2, -1.0f}, Case{LocalizeManager::kJapanese, 0, 2.0f},
                 Case{LocalizeManager::kJapanese, 2, -1.0f}, Case{LocalizeManager::kJapanese, -1, -1.0f}}) {
    localize->currentVoiceLanguage = c.voice;
    EXPECT_FLOAT_EQ(system->GetVideoLengthByIndex(c.index), c.length) << c.voice << " " << c.index;
  }
  // The length lookup logs its own message on falling back, worded differently from the one for
  // setting a clip.
  EXPECT_TRUE(log.Contains("多言語ボイス用動画が見つからなかったので、日本語ボイス用動画の長さを取得します。"));
}

TEST_F(DialogTest, EnglishTextsTypeOutFast) {
  localize->currentTextLanguage = LocalizeManager::kEnglish;
  system->ShowText("hello");
  // Typing starts only after the opening delay, so reading the flags earlier would find no text in
  // progress.
  RunSeconds(0.62);
  EXPECT_TRUE(Text("Standard")->isReading());
  EXPECT_TRUE(Text("Standard")->isFastReading());
}

TEST_F(DialogTest, SpritesAreAddressedByIndex) {
  auto a = std::make_shared<engine::Sprite>("a");
  auto b = std::make_shared<engine::Sprite>("b");
  EXPECT_EQ(system->AddSprite(a), 0);
  EXPECT_EQ(system->AddSprite(b), 1);
  // Removing a sprite moves the later ones down: b was added as 1 and is now at 0. An index
  // returned by AddSprite therefore holds only until an earlier sprite is removed.
  system->RemoveSprite(a);
  ASSERT_EQ(system->spriteList.size(), 1u);
  EXPECT_EQ(system->spriteList[0], b);
  // An index outside the list: a plain text dialog and an error.
  system->ShowTextAndImage("x", 5);
  EXPECT_EQ(manager->nowActiveDialogMode, DialogManager::DIALOG_MODE::STANDARD);
  EXPECT_TRUE(log.ContainsSubstring("no picture at index 5"));
}

TEST_F(DialogTest, TheOKButtonKeepsItsHoverAfterASceneChange) {
  system->ShowText("a");
  RunSeconds(0.7);  // the OK button has started and added its hover handlers
  const size_t handlers = handPointer->HandlerCount();
  EXPECT_EQ(handlers, 4u);  // OK handler + enter, stay, exit
  // The scene change: every handler cleared, then the dialog's again.
  // (the OK buttons of all three views, so that those not shown yet also hover later).
  pointers->ResetRaycastEvent();
  system->SetDialogEvent();
  // One OK handler and enter, stay and exit for three buttons make 10. It was 4 before because
  // only the Standard button had started and added its own.
  EXPECT_EQ(handPointer->HandlerCount(), 1u + 3u * 3u);
  system->SetDialogEvent();  // the hover handlers are not doubled
  // The OK handler is added again, giving 2 + 9 = 11. A caller that does not clear the handlers
  // first therefore gets one more of these per call.
  EXPECT_EQ(handPointer->HandlerCount(), 2u + 3u * 3u);
  handPointer->EnableUpdateRaycasting(true);
  PointAt(OKHit("Standard"));
  RunFrames(1);
  // Exactly one clip is queued, for the ray entering the button.
  EXPECT_EQ(QueuedClips(), (std::vector<int>{static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_Hover)}));
  EXPECT_FLOAT_EQ(audio->seQueue.front().volume, 0.5f);
  // The hover pulse runs while the ray stays and resets when it leaves.
  RunFrames(20);
  // The pulse scales the plate, the parent of the hit object, so that is where the size has to be
  // read.
  engine::Transform* plate = OKHit("Standard")->transform()->parent();
  EXPECT_GT(plate->localScale().x, 1.0f);
  PointAway();
  RunFrames(1);
  EXPECT_EQ(plate->localScale(), engine::Vector3::one());
}

TEST_F(DialogTest, AnOnClosedActionMayOpenTheNextDialog) {
  system->ShowText("first", false, nullptr, [&] { system->ShowText("second"); });
  RunSeconds(0.7);
  // The action runs inside this call, after the first dialog has ended. The nested request
  // therefore opens as a full dialog with its own data, instead of only swapping the text as it
  // would in an open one.
  system->CloseDialog();
  BaseDialogUIController* view = View("Standard");
  EXPECT_TRUE(view->isDialogActive);
  EXPECT_EQ(view->nowDialogData->text, "second");
  RunSeconds(0.7);  // the first close's late step leaves the second dialog alone
  EXPECT_TRUE(Body("Standard")->activeSelf());
  EXPECT_TRUE(view->isShowOKButton);
  EXPECT_EQ(Text("Standard")->text(), "second");
}

TEST_F(DialogTest, ResetOKButtonRestoresItsSprites) {
  BaseDialogUIController* view = View("Standard");
  for (auto& s : view->buttonSpriteRendererArray) s->SetAlpha(0.2f);
  view->buttonSpriteRendererArray[2]->transform()->SetLocalScale({2, 2, 2});
  view->isShowOKButton = true;
  view->ResetOKButton();
  EXPECT_FALSE(view->isShowOKButton);
  for (auto& s : view->buttonSpriteRendererArray) EXPECT_FLOAT_EQ(s->color.a, 1.0f);
  // The third sprite goes back to a scale of its own, not to one.
  EXPECT_FLOAT_EQ(view->buttonSpriteRendererArray[2]->transform()->localScale().y, 0.6846154f);
}

TEST_F(DialogTest, ATutorialRequestShowsTheTriggerIcon) {
  manager->Init(true);  // a variant initialises once more with the tutorial flag
  system->ShowText("tutorial");
  RunSeconds(0.62);
  EXPECT_TRUE(View("Standard")->triggerIconRoot->activeSelf());
  // Two OK handlers now: a press closes once and the second finds nothing open.
  int closed = 0;
  // Sets the close action after the request was made, so it can be changed while the dialog is
  // open.
  View("Standard")->SetCallBack([&] { ++closed; });
  PointAt(OKHit("Standard"));
  PressTrigger();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(View("Standard")->triggerIconRoot->activeSelf());
}

TEST_F(DialogTest, AMasterScenesDialogLivesUnderItsPlayerObject) {
  auto* player = engine::GameObject::Create("ScenePlayer");
  // The tag has to be set before Init, which takes the object tagged "Player" as the parent and
  // not the rig that the system dialog uses.
  player->SetTag("Player");
  auto* msd = engine::GameObject::Create("MSD")->AddComponent<MasterSceneDialogManager>();
  msd->PF_Dialog.path = "templates/PF_Dialog";
  msd->Init();
  ASSERT_TRUE(msd->dialogObject);
  EXPECT_EQ(msd->dialogObject->name(), "MasterSceneDialog");
  EXPECT_EQ(msd->dialogObject->transform()->parent(), player->transform());
  msd->DisposeDialog();
  EXPECT_FALSE(msd->dialogObject);
}

TEST_F(DialogTest, AMissingTemplateIsLoggedNotFatal) {
  auto* broken = engine::GameObject::Create("Broken")->AddComponent<SystemDialogManager>();
  broken->PF_Dialog.path = "templates/NoSuchDialog";
  broken->Init();
  EXPECT_FALSE(broken->dialogObject);
  // Requests and closes must still be accepted when Init has created no dialog object; they do
  // nothing.
  broken->ShowText("nothing");
  broken->CloseDialog();
  EXPECT_TRUE(log.ContainsSubstring("no dialog template"));
}

}  // namespace
