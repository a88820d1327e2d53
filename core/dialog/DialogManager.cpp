/*
 * Routes each request to one of three views and remembers which one is current. OpenDialog judges
 * the mode, then either refreshes the open view through UseSameDialog or closes it and starts
 * another through SendCommandToDialog. Closing comes back through OnTriggerDown or DiactiveDialog.
 * The current view may have closed itself in the meantime, so isDialogActive is checked before it
 * is reused or given new text.
 */
#include "core/dialog/DialogManager.h"

#include "core/dialog/MediaDialogUIController.h"
#include "core/sceneflow/GameInstance.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/ui/PressReport.h"

ENGINE_REGISTER_COMPONENT(DialogManager)

BaseDialogUIController* DialogManager::ViewFor(DIALOG_MODE mode) const {
  switch (mode) {
    case DIALOG_MODE::STANDARD: return standardDialog.get();
    case DIALOG_MODE::QUIB: return quibDialog.get();
    case DIALOG_MODE::MEDIA: return mediaDialog.get();
  }
  return nullptr;
}

void DialogManager::Init(bool tutorial) {
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) dominantUIRayCaster = pointers->DominantHandRaycaster;
  if (UIRaycaster* pointer = dominantUIRayCaster.get())
    pointer->AddOnTriggerDownEvent([this](engine::GameObject* hit) { OnTriggerDown(hit); }, this);
  // Copied into each request by SendCommandToDialog, overwriting what the caller set there.
  isTutorial = tutorial;
  for (BaseDialogUIController* view : {standardDialog.get(), quibDialog.get(), mediaDialog.get()})
    if (view) view->ForceRebuildTextMeshes();
}

// The system dialog outlives scene changes, which clear every pointer handler: its OK
// handler and its OK buttons' hover handlers come back here.
void DialogManager::SetRayCastEvent() {
  if (UIRaycaster* pointer = dominantUIRayCaster.get())
    pointer->AddOnTriggerDownEvent([this](engine::GameObject* hit) { OnTriggerDown(hit); }, this);
  for (BaseDialogUIController* view : {standardDialog.get(), quibDialog.get(), mediaDialog.get()})
    if (view)
      if (DialogButtonView* ok = view->okButton.get()) ok->SetRayCastEvent();
}

void DialogManager::OnTriggerDown(engine::GameObject* hit) {
  if (!hit) return;
  engine::Transform* t = hit->transform();
  // Climbs exactly three parents: from the hit object to its parent, grandparent and
  // great-grandparent, whose name is compared. In a shallower hierarchy t becomes null and the
  // press is ignored.
  for (int i = 0; i < 3 && t; ++i) t = t->parent();
  if (t && t->gameObject()->name() == OKButtonObjectName) {
    engine::presses::Taken();
    DiactiveDialog();
  }
}

DialogManager::DIALOG_MODE DialogManager::JudgeDialogMode(const DialogDataStructure& request) {
  // Media is tested first, so a request with a picture and isQuibDialog set still gets MEDIA.
  if (request.spriteImage || request.videoClip) return DIALOG_MODE::MEDIA;
  if (request.isQuibDialog) return DIALOG_MODE::QUIB;
  return DIALOG_MODE::STANDARD;
}

void DialogManager::OpenDialog(const DialogDataPtr& request) {
  if (!request) return;
  if (engine::GameObject* go = request->activateObject.get()) go->SetActive(true);
  const DIALOG_MODE mode = JudgeDialogMode(*request);
  // A view that closed by itself (a video's auto-close) is no longer open: it is not reused.
  BaseDialogUIController* active = nowActiveDialogUIController.get();
  if (active && active->isDialogActive) {
    // A view of the same mode stays open and does not play its opening again.
    if (mode == nowActiveDialogMode) {
      UseSameDialog(request);
      return;
    }
    // Forgotten before it is closed, because closing runs the on-closed action, which may call
    // back into this manager.
    nowActiveDialogUIController.reset();
    active->DiactiveDialog();
  }
  SendCommandToDialog(request);
}

void DialogManager::UseSameDialog(const DialogDataPtr& request) {
  BaseDialogUIController* view = nowActiveDialogUIController.get();
  if (!view) return;
  // The current view is held as the base type, so the cast finds out whether it has media to
  // replace.
  if (auto* media = dynamic_cast<MediaDialogUIController*>(view)) {
    // Hides the screen and removes the old picture, clip and pending auto-close before the new
    // media go in.
    media->Init();
    media->OnlyUpdateMedia(request);
  }
  view->UpdateText(request->text);
}

void DialogManager::SendCommandToDialog(const DialogDataPtr& request) {
  nowActiveDialogMode = JudgeDialogMode(*request);
  BaseDialogUIController* view = ViewFor(nowActiveDialogMode);
  nowActiveDialogUIController = view;
  if (!view) {
    engine::Debug::LogError("DialogManager: no view for the dialog mode " + std::string(engine::EnumName(nowActiveDialogMode)));
    return;
  }
  // Init must precede ActivateDialog: on the media view it empties the picture and clip that
  // ActivateDialog then fills.
  view->Init();
  // Set before activation, since the view reads it from the request when its opening completes.
  request->isTutorial = isTutorial;
  view->ActivateDialog(request);
}

void DialogManager::DiactiveDialog() {
  BaseDialogUIController* view = nowActiveDialogUIController.get();
  if (!view) return;
  // Forgotten first, so that an on-closed action may open the next dialog.
  nowActiveDialogUIController.reset();
  view->DiactiveDialog();
}

// Makes a view current without opening it, which is why UpdateDialogText also checks
// isDialogActive.
void DialogManager::SetUseDialogController(DIALOG_MODE mode) {
  nowActiveDialogMode = mode;
  nowActiveDialogUIController = ViewFor(mode);
}

void DialogManager::UpdateDialogText(const std::string& text) {
  BaseDialogUIController* view = nowActiveDialogUIController.get();
  if (view && view->isDialogActive) view->UpdateText(text);
}

bool DialogManager::IsDialogTransformComplete() const {
  BaseDialogUIController* view = nowActiveDialogUIController.get();
  return view && view->IsCompleteTransform();
}

void DialogManager::Fields(engine::Archive& ar) {
  ar("standardDialog", standardDialog);
  ar("quibDialog", quibDialog);
  ar("mediaDialog", mediaDialog);
  ar("triggerIconObject", triggerIconObject);
  ar("isDialogComplete", isDialogComplete);
}
