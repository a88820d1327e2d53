/*
 * Prepares the private room and shows its dialogs one at a time. SceneInit wires up what is
 * present and logs what is not; SceneStart starts the music and files the first-visit and
 * partner-gift dialogs. Dialogs requested here become Requests in queue_: Enqueue opens one when
 * nothing shows, and OpenNext hands its show step a close callback that runs the request's own
 * action and moves the queue on. dialogPlaying_ covers the whole run of dialogs, dialogShowing_
 * just the one on screen. If a show step loses its close callback, the queue stands still.
 */
#include "room/myroom/MyRoomSceneManager.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/localize/CharacterManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/ReactiveTime.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "flight/rig/PlayerHandStateChanger.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "room/quib/PlayerInfoQuibPart.h"

// A step without a case of its own gets the first-visit text and its own number as the video
// index: a step of value 7 gives {TUTORIAL_MYROOM_00, 7}.
MyRoomSceneManager::TutorialDialog MyRoomSceneManager::TutorialDialogOf(MyRoomTutorial step) {
  switch (step) {
    case MyRoomTutorial::MyRoom: return {StringID::TUTORIAL_MYROOM_00, 0};
    case MyRoomTutorial::VideoSinglePlay: return {StringID::TUTORIAL_MYROOM_01, 1};
    case MyRoomTutorial::VideoBroomCustomization: return {StringID::TUTORIAL_MYROOM_02, 2};
    case MyRoomTutorial::VideoShop: return {StringID::TUTORIAL_MYROOM_03, 3};
    case MyRoomTutorial::VideoMultiPlay: return {StringID::TUTORIAL_MYROOM_04, 4};
    default: return {StringID::TUTORIAL_MYROOM_00, static_cast<int>(step)};
  }
}

// Nothing is awaited here, so the set-up runs straight through in one go. Each part is optional: a
// missing one is skipped and the rest of the room still comes up.
engine::Task<> MyRoomSceneManager::SceneInit() {
  engine::Debug::Log("MyRoomSceneManager.SceneInit()");
  // A cup race whose load failed never reached the race's own clean-up: the next stage from
  // here must not be a cup race.
  SingleRaceSceneManager::isFromLumethCupPartnerSelect = false;
  GameManager* gm = GameInstance::GameManager();
  if (gm && gm->PlayerObject && playerStartPosition)
    gm->PlayerObject->transform()->SetPositionAndRotation(playerStartPosition->position(),
                                                          playerStartPosition->rotation());
  if (engine::Camera* camera = engine::Camera::main()) camera->farClipPlane = CameraFarClip;
  if (auto* dialogs = myRoomDialogManager.get()) dialogs->Init();
  else engine::Debug::LogWarning("MyRoomSceneManager: no room dialog manager");
  if (auto* map = selectMapSceneManager.get()) map->Init();
  else engine::Debug::Log("MyRoomSceneManager: no stage map yet, its set-up is skipped");
  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  auto* hands = gm ? dynamic_cast<PlayerHandStateChanger*>(gm->playerHandStateChanger.get()) : nullptr;
  // The hand ray starts at the tip of the held wand, so it needs the pointer manager, its hand
  // raycaster and the player's hand object all at once.
  if (pointers && pointers->DominantHandRaycaster && hands && hands->PlayerHand_GripWand_TipTransform2())
    pointers->DominantHandRaycaster->RayCreater(hands->PlayerHand_GripWand_TipTransform2());
  else engine::Debug::LogWarning("MyRoomSceneManager: no wand tip for the hand pointer");
  if (auto* quib = quibController.get()) quib->RegisterRaycastEvent();
  else engine::Debug::Log("MyRoomSceneManager: no mascot yet, its pointer events are skipped");
  for (auto& t : richTextMeshes)
    if (t) t->ForceMeshUpdate();
  co_return;
}

// Both dialogs below go through the queue in this order. The first-visit one opens inside its
// Enqueue call when nothing else shows, and the gift then waits behind it.
void MyRoomSceneManager::SceneStart() {
  engine::Debug::Log("MyRoomSceneManager.SceneStart()");
  if (auto* effect = myRoomScaleEffectController.get()) effect->Init();
  if (AudioManager* am = GameInstance::AudioManager())
    am->PlayBGM(AudioContainerType::MasterScene, static_cast<int>(MS_OutGame_AC_Enum::BGM_Room_Default), 0.5f, 1.0f);
  if (!quibController) {
    // The mascot switches the wand ray as it changes modes; without one the ray stays on.
    engine::Debug::Log("MyRoomSceneManager: no mascot yet, the wand ray stays on");
    if (UIRaycastManager* pointers = GameInstance::UIRaycastManager())
      if (UIRaycaster* hand = pointers->DominantHandRaycaster.get()) hand->EnableUpdateRaycasting(true);
  }
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) return;
  if (!save->IsMyRoomTutorialClear(MyRoomTutorial::MyRoom)) {
    // The mascot waits while the first-visit dialog shows, then points at the player info.
    Request r;
    // Shows without the already-done check of OpenTutorialDialog, since it was made just above.
    // The anchor serves as its own target here: it is placed again in the direction in which it
    // already stands from the player.
    r.show = [this](Callback closed) {
      SetQuibMode(BaseRoomQuib::QuibMode::OpenContent, false, "first visit");
      OpenTutorialDialogNow(MyRoomTutorial::MyRoom, dialogTransform.get(), std::move(closed));
    };
    r.onClosed = [this] {
      SetQuibMode(BaseRoomQuib::QuibMode::On, true, "first visit closed");
      PlayerInfoQuibPart* info = quibController ? quibController->PlayerInfoPart() : nullptr;
      // Without a mascot controller, or when it has no such part, the scene is searched for one.
      if (!info) info = engine::FindObjectOfType<PlayerInfoQuibPart>();
      if (info) info->ShowTutorialFocus();
    };
    Enqueue(std::move(r));
  }
  auto notice = save->GetAddMagicStoneData();
  // A partner id of -1 marks a notice that holds no gift.
  if (notice && notice->partnerId != -1) {
    // Copied into the closure because the dialog may open long after this method has returned.
    AddMagicStoneData gift = *notice;
    Request r;
    r.show = [this, gift](Callback closed) {
      SetQuibMode(BaseRoomQuib::QuibMode::OpenContent, false, "partner gift");
      ShowText(GiftText(gift), true, std::move(closed));
    };
    r.onClosed = [this] {
      SetQuibMode(BaseRoomQuib::QuibMode::On, true, "partner gift closed");
      // The notice is cleared on close, not on opening, so a player who leaves while the gift
      // shows has not lost it. Tutorial steps do the opposite.
      if (SaveDataManager* s = GameInstance::SaveDataManager()) s->ResetAddMagicStoneData();
    };
    Enqueue(std::move(r));
  }
}

// Puts the scale effect back in case the room is left while an object is open.
void MyRoomSceneManager::Dispose() {
  if (auto* effect = myRoomScaleEffectController.get()) effect->ResetScaleEffect();
}

void MyRoomSceneManager::SetQuibMode(BaseRoomQuib::QuibMode mode, bool laser, const char* step) {
  if (auto* quib = quibController.get()) quib->SetQuibMode(mode, laser);
  else engine::Debug::Log(std::string("MyRoomSceneManager: no mascot yet, its mode change is skipped (") + step + ")");
}

// The playing flag is set before the dialog opens, so DialogPlaying already holds while the show
// step runs. With a dialog on screen the request just waits its turn.
void MyRoomSceneManager::Enqueue(Request request) {
  dialogPlaying_ = true;
  queue_.push_back(std::move(request));
  if (!dialogShowing_) OpenNext();
}

void MyRoomSceneManager::OpenNext() {
  if (queue_.empty()) {
    dialogPlaying_ = false;
    return;
  }
  // Taken off the queue before it is shown: a show step may close at once, when there is no dialog
  // manager, and that close looks at the queue again from inside this call.
  Request r = std::move(queue_.front());
  queue_.pop_front();
  // Set before the show step, so a request filed from within it queues up instead of opening on
  // top.
  dialogShowing_ = true;
  Callback onClosed = std::move(r.onClosed);
  r.show([this, onClosed] {
    // Cleared before the close action runs, so a dialog requested by that action can open straight
    // away. If others already wait, the front one opens then and the new one stays behind them.
    dialogShowing_ = false;
    // The last dialog's close clears the flag before its action runs.
    if (queue_.empty()) dialogPlaying_ = false;
    if (onClosed) onClosed();
    // The next one opens after this frame's pointer events: the trigger press that closed
    // this dialog must not reach the next one.
    if (!dialogShowing_ && !queue_.empty())
      engine::Observable::Timer(0, [this] {
        // Checked again because another request may have opened the next dialog before the timer
        // fired.
        if (!dialogShowing_) OpenNext();
      }, this, true);
    else if (!dialogShowing_) OpenNext();
  });
}

// Stands the dialog anchor in the target's direction at a fixed height, facing the player. With
// the player at (0, 0, 0) and the target at (3, 2, 4), d becomes (0.6, 0, 0.8) and the anchor goes
// to (0.6, 1.1, 0.8).
void MyRoomSceneManager::PlaceDialogAnchor(engine::Transform* target) {
  engine::Transform* anchor = dialogTransform.get();
  GameManager* gm = GameInstance::GameManager();
  if (!anchor || !target || !gm || !gm->PlayerObject) return;
  const engine::Vector3 player = gm->PlayerObject->transform()->position();
  engine::Vector3 d = target->position() - player;
  // Height is dropped before normalising; otherwise a high or low target would pull the anchor
  // closer in.
  d.y = 0;
  d = d.normalized();
  anchor->SetPosition({d.x, DialogAnchorHeight, d.z});
  const engine::Quaternion q = engine::Quaternion::LookRotation(player - target->position(), engine::Vector3::up());
  // Keeping just y and w leaves the turn about the vertical axis, so the dialog stands upright
  // however high the target is.
  anchor->SetRotation(engine::Quaternion(0, q.y, 0, q.w));
}

void MyRoomSceneManager::OpenTutorialDialog(MyRoomTutorial tutorialType, engine::Transform* targetTransform,
                                            Callback OnClosed) {
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Checked when the request is made, while the step is marked done when its dialog opens.
  if (!save || save->IsMyRoomTutorialClear(tutorialType)) return;
  // Held as a Ref and resolved when the dialog opens, which may be several dialogs later.
  engine::Ref<engine::Transform> target(targetTransform);
  Request r;
  r.show = [this, tutorialType, target](Callback closed) { OpenTutorialDialogNow(tutorialType, target.get(), std::move(closed)); };
  r.onClosed = std::move(OnClosed);
  Enqueue(std::move(r));
}

// A null target leaves the anchor where it is and passes no anchor to the dialog manager.
void MyRoomSceneManager::OpenTutorialDialogNow(MyRoomTutorial step, engine::Transform* target, Callback closed) {
  PlaceDialogAnchor(target);
  const TutorialDialog dialog = TutorialDialogOf(step);
  engine::Transform* anchor = target ? dialogTransform.get() : nullptr;
  if (auto* dialogs = myRoomDialogManager.get())
    dialogs->ShowTextAndVideo(dialog.text, dialog.videoIndex, anchor, std::move(closed), false, false, false);
  else if (closed) closed();
  // Marked at once: leaving the room while it shows does not bring it back.
  if (SaveDataManager* save = GameInstance::SaveDataManager()) save->ClearMyRoomTutorial(step);
}

void MyRoomSceneManager::OpenDialog(const std::string& text, bool isQuibDialog, Callback OnClosed) {
  Request r;
  r.show = [this, text, isQuibDialog](Callback closed) { ShowText(text, isQuibDialog, std::move(closed)); };
  r.onClosed = std::move(OnClosed);
  Enqueue(std::move(r));
}

// The gift text is built at the time of the request, so a later language change does not reach a
// waiting dialog.
void MyRoomSceneManager::OpenDialog(const AddMagicStoneData& notice, Callback OnClosed) {
  OpenDialog(GiftText(notice), true, std::move(OnClosed));
}

// Without a dialog manager the dialog counts as closed at once, which keeps the queue moving.
void MyRoomSceneManager::ShowText(const std::string& text, bool isQuibDialog, Callback closed) {
  if (auto* dialogs = myRoomDialogManager.get()) dialogs->ShowText(text, isQuibDialog, nullptr, std::move(closed), false);
  else if (closed) closed();
}

// {0} is the partner's name, {1} the partner's level and {2} the number added. Without a localizer
// the three values are joined by spaces, as in "Name 3 2".
std::string MyRoomSceneManager::GiftText(const AddMagicStoneData& notice) {
  LocalizeManager* lm = GameInstance::LocalizeManager();
  const std::string pattern = lm ? lm->GetText(StringID::MENU_MYROOM_ADD_TICKET_BY_PARTNER_LEVEL_UP) : "{0} {1} {2}";
  return engine::Format(pattern, CharacterManager::GetCharacterName(notice.partnerId), notice.partnerLevel,
                        notice.addNum);
}

// The strings are the archive's keys for the designers' fields. The queue and its flags are
// run-time state and stay out.
void MyRoomSceneManager::Fields(engine::Archive& ar) {
  BaseMasterSceneManager::Fields(ar);
  ar("playerStartPosition", playerStartPosition);
  ar("myRoomScaleEffectController", myRoomScaleEffectController);
  ar("myRoomDialogManager", myRoomDialogManager);
  ar("dialogTransform", dialogTransform);
  ar("quibController", quibController);
  ar("selectMapSceneManager", selectMapSceneManager);
  ar("richTextMeshes", richTextMeshes);
}

ENGINE_REGISTER_COMPONENT(MyRoomSceneManager)
