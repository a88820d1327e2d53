#pragma once
// The dialog object's manager: picks the look for a request, reuses or swaps the open view,
// and closes the dialog when the dominant-hand pointer's trigger hits its OK button.
#include "core/dialog/BaseDialogUIController.h"
#include "core/dialog/DialogDataStructure.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"

#define DIALOG_MODE_MEMBERS(X) X(STANDARD, 0) X(QUIB, 1) X(MEDIA, 2)

class DialogManager : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(DIALOG_MODE, int, DIALOG_MODE_MEMBERS)
  // The name of the OK button's object: the third ancestor of the collider the trigger hits.
  static constexpr const char* OKButtonObjectName = "DialogOKButton";

  // Designers' data.
  engine::Ref<BaseDialogUIController> standardDialog;
  engine::Ref<BaseDialogUIController> quibDialog;
  engine::Ref<BaseDialogUIController> mediaDialog;
  engine::Ref<engine::GameObject> triggerIconObject;  // not read
  bool isDialogComplete = false;                      // not read

  // Run-time state.
  DIALOG_MODE nowActiveDialogMode = DIALOG_MODE::STANDARD;
  engine::Ref<BaseDialogUIController> nowActiveDialogUIController;
  bool isTutorial = false;
  engine::Ref<UIRaycaster> dominantUIRayCaster;

  void Init(bool tutorial);
  // Adds the OK handler (and the OK buttons' hover handlers) to the pointer again.
  void SetRayCastEvent();
  void OpenDialog(const DialogDataPtr& request);
  static DIALOG_MODE JudgeDialogMode(const DialogDataStructure& request);
  void UseSameDialog(const DialogDataPtr& request);
  void SendCommandToDialog(const DialogDataPtr& request);
  void DiactiveDialog();
  void SetUseDialogController(DIALOG_MODE mode);
  void UpdateDialogText(const std::string& text);
  BaseDialogUIController* GetNowUseBaseDialogUIManager() const { return nowActiveDialogUIController.get(); }
  // Whether the open view has finished opening (false with no open view).
  bool IsDialogTransformComplete() const;

  BaseDialogUIController* ViewFor(DIALOG_MODE mode) const;
  void Fields(engine::Archive& ar) override;

 private:
  void OnTriggerDown(engine::GameObject* hit);
  void AddHandlers();
};

ENGINE_ENUM_TABLE(DialogManager::DIALOG_MODE, DIALOG_MODE_MEMBERS)
