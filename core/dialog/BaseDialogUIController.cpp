/*
 * Takes one dialog view from request to close through delayed steps. ActivateDialog stores the
 * request, places the view and, without a video, calls OpenDialog at once; with a video that call
 * is left to the subclass. OpenDialog schedules DialogOpenComplete, which types the text and
 * brings up the button. DiactiveDialog clears the view and then hands control to the on-closed
 * action. requestGeneration_ ties the delayed steps to their request, and DialogManager calls Init
 * before ActivateDialog to clear what the last request left.
 */
#include "core/dialog/BaseDialogUIController.h"

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/render/Camera.h"

namespace {
// A missing manager counts as Japanese, so the text is then typed at normal speed.
bool TextLanguageIsJapanese() {
  LocalizeManager* localize = GameInstance::LocalizeManager();
  return !localize || localize->CurrentTextLanguage() == LocalizeManager::kJapanese;
}
}  // namespace

engine::TweenPtr BaseDialogUIController::AfterUnscaled(float seconds, std::function<void()> fn) {
  const int generation = requestGeneration_;
  auto tween = engine::Tweens::DelayedCall(
      seconds,
      [this, generation, fn = std::move(fn)] {
        if (generation == requestGeneration_) fn();
      },
      true);
  tween->SetLink(this);
  return tween;
}

void BaseDialogUIController::Init() {
  ResetOKButton();
  // Init does not raise requestGeneration_, so when an open view is reused the old auto-close
  // would still pass the generation check; it has to be killed here.
  if (AutoCloseByVideoEnd) {
    AutoCloseByVideoEnd->Kill();
    AutoCloseByVideoEnd.reset();
  }
  isAutoCloseByVideoEndPaused = false;
}

void BaseDialogUIController::ActivateDialog(const DialogDataPtr& request) {
  // Raised first, because UpdateDialogContent may schedule steps and these must carry the new
  // number.
  ++requestGeneration_;
  if (engine::Animator* a = animator_Dialog.get()) a->gameObject()->SetActive(true);
  isDialogActive = true;
  nowDialogData = request;
  UpdateDialogContent(request);
  OnClosedCallBack = request ? request->onClosedCallback : nullptr;
  if (request && !request->videoClip) OpenDialog();
}

void BaseDialogUIController::OpenDialog() {
  if (engine::Animator* a = animator_Dialog.get()) a->SetTrigger(OpenTrigger);
  isCompleteTransform = false;
  AfterUnscaled(dialogTransformTime, [this] { DialogOpenComplete(); });
  VideoEndAutoClose();
}

void BaseDialogUIController::VideoEndAutoClose() {
  const DialogDataPtr& data = nowDialogData;
  if (!data || !data->isAutoCloseVideoEnd || !data->videoClip) return;
  // Kept in a member so that Init can kill it and a loss of focus can pause it.
  AutoCloseByVideoEnd = AfterUnscaled(static_cast<float>(data->videoClip->length), [this] { DiactiveDialog(); });
}

void BaseDialogUIController::DialogOpenComplete() {
  // The local copy keeps the request alive even if a call below releases nowDialogData.
  DialogDataPtr data = nowDialogData;
  if (!data) return;
  isCompleteTransform = true;
  UpdateText(data->text);
  if (data->isTutorial)
    if (engine::GameObject* icon = triggerIconRoot.get()) icon->SetActive(true);
  // With a video the button is left to the subclass, which shows it on its own timer.
  if (!data->isHideOKButton && !data->videoClip) ShowOKButton();
}

void BaseDialogUIController::DialogCloseComplete() {
  if (engine::Animator* a = animator_Dialog.get()) a->gameObject()->SetActive(false);
}

void BaseDialogUIController::ShowOKButton() {
  isShowOKButton = true;
  if (DialogButtonView* ok = okButton.get()) ok->ChangeState(DialogButtonView::State::Open);
  // Turns on the pointer's raycast updates along with the button; HideOKButton does not turn them
  // off again.
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager())
    if (UIRaycaster* hand = pointers->DominantHandRaycaster.get()) hand->EnableUpdateRaycasting(true);
}

void BaseDialogUIController::HideOKButton() {
  isShowOKButton = false;
  if (DialogButtonView* ok = okButton.get()) ok->ChangeState(DialogButtonView::State::Close);
}

void BaseDialogUIController::ResetOKButton() {
  if (isShowOKButton) HideOKButton();
  for (auto& s : buttonSpriteRendererArray)
    if (engine::SpriteRenderer* sprite = s.get()) sprite->SetAlpha(1.0f);
  // Index 2 needs an array of at least three sprites; shorter arrays keep their scales.
  if (buttonSpriteRendererArray.size() > 2)
    if (engine::SpriteRenderer* third = buttonSpriteRendererArray[2].get())
      third->transform()->SetLocalScale(engine::Vector3::one() * kOKButtonSpriteScale);
}

void BaseDialogUIController::UpdateText(const std::string& text) {
  if (engine::TextMesh* t = quibText.get()) t->SetText(text);
  if (engine::TextMesh* t = dialogText.get()) t->SetText(text);
  TextRead();
}

void BaseDialogUIController::TextRead() {
  const bool fast = !TextLanguageIsJapanese();
  for (engine::TextMesh* t : {quibText.get(), dialogText.get()}) {
    // UpdateText sets the string on both meshes, but an inactive one must not start typing.
    if (!t || !t->gameObject()->activeInHierarchy()) continue;
    t->StartReading();
    if (fast) t->SetFastReading(true);
    else t->SetFastReading(false);
  }
}

void BaseDialogUIController::ForceRebuildTextMeshes() {
  if (engine::TextMesh* t = dialogText.get()) t->ForceMeshUpdate();
  if (engine::TextMesh* t = quibText.get()) t->ForceMeshUpdate();
}

void BaseDialogUIController::UpdateDialogContent(const DialogDataPtr& request) {
  SetDialogPosition(request ? request->dialogPosition.get() : nullptr);
}

void BaseDialogUIController::SetDialogPosition(engine::Transform* position) {
  engine::Transform* target = dialogTargetPosition.get();
  if (!target) return;
  if (position) {
    target->SetPositionAndRotation(position->position(), position->rotation());
    return;
  }
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Transform* head = camera->transform();
  // The point is taken in the camera's own space, so looking up puts the dialog higher. It is
  // computed once per call and does not follow the head afterwards.
  target->SetPosition(head->TransformPoint({0, 0, 1}));
  target->LookAt(head->position());
}

void BaseDialogUIController::DiactiveDialog() {
  // A second close does nothing, so the on-closed action cannot run twice for one request.
  if (!isDialogActive) return;
  if (engine::Animator* a = animator_Dialog.get()) a->SetTrigger(CloseTrigger);
  HideOKButton();
  // The action runs once the view is fully closed in its state, so that an action that opens
  // the next dialog finds this view free (chained dialogs).
  std::function<void()> closed = std::move(OnClosedCallBack);
  OnClosedCallBack = nullptr;
  if (engine::GameObject* icon = triggerIconRoot.get()) icon->SetActive(false);
  // Must come before the close step is scheduled. Starting from 0, a request makes the number 1
  // and its steps carry 1; this close makes it 2, which drops them, and the close step carries 2.
  // If the on-closed action opens this view again, the number becomes 3, the close step is dropped
  // and the object stays on.
  ++requestGeneration_;
  AfterUnscaled(dialogTransformTime, [this] { DialogCloseComplete(); });
  if (engine::TextMesh* t = quibText.get()) t->SetText("");
  if (engine::TextMesh* t = dialogText.get()) t->SetText("");
  nowDialogData.reset();
  isDialogActive = false;
  if (closed) closed();
}

void BaseDialogUIController::AutoCloseByVideoEndPause() {
  if (!AutoCloseByVideoEnd || AutoCloseByVideoEnd->IsComplete() || !AutoCloseByVideoEnd->IsActive() ||
      isAutoCloseByVideoEndPaused)
    return;
  AutoCloseByVideoEnd->Pause();
  // Marks a pause made here, so that the restart does not touch a timer that was never paused.
  isAutoCloseByVideoEndPaused = true;
}

void BaseDialogUIController::AutoCloseByVideoEndReStart() {
  if (!AutoCloseByVideoEnd || !isAutoCloseByVideoEndPaused) return;
  // Cleared before the checks below, so a timer that is no longer active does not leave the flag
  // set.
  isAutoCloseByVideoEndPaused = false;
  if (AutoCloseByVideoEnd->IsComplete() || !AutoCloseByVideoEnd->IsActive()) return;
  AutoCloseByVideoEnd->Play();
}

void BaseDialogUIController::Fields(engine::Archive& ar) {
  ar("dialogTargetPosition", dialogTargetPosition);
  ar("dialogText", dialogText);
  ar("quibText", quibText);
  ar("animator_Dialog", animator_Dialog);
  ar("okButton", okButton);
  ar("buttonSpriteRendererArray", buttonSpriteRendererArray);
  ar("triggerIconRoot", triggerIconRoot);
  ar("dialogTransformTime", dialogTransformTime);
}
