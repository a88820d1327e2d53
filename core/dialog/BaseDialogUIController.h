#pragma once
// Base of the dialog's views (standard, mascot-styled, media): opening and closing over
// dialogTransformTime of unscaled time, placement, the typed-out text, the OK button and the
// automatic close at the end of a video.
//
// A view runs through: closed (object off) -> requested (ActivateDialog: object on, open
// trigger; a video request waits for its preparation) -> opening -> open (text typed, OK
// button or trigger icon) -> closing (DiactiveDialog: close trigger, texts cleared, on-closed
// action run) -> closed after dialogTransformTime.
#include <functional>
#include <string>
#include <vector>

#include "core/dialog/DialogButtonView.h"
#include "core/dialog/DialogDataStructure.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

class BaseDialogUIController : public engine::Component {
 public:
  static constexpr const char* OpenTrigger = "isTriggerOpen";
  static constexpr const char* CloseTrigger = "isTriggerClose";
  // The OK button's third sprite rests at this scale.
  static constexpr float kOKButtonSpriteScale = 0.6846154f;

  // Designers' data.
  engine::Ref<engine::Transform> dialogTargetPosition;
  engine::Ref<engine::TextMesh> dialogText;
  engine::Ref<engine::TextMesh> quibText;
  engine::Ref<engine::Animator> animator_Dialog;
  engine::Ref<DialogButtonView> okButton;
  std::vector<engine::Ref<engine::SpriteRenderer>> buttonSpriteRendererArray;
  engine::Ref<engine::GameObject> triggerIconRoot;
  float dialogTransformTime = 0.6f;

  // Run-time state.
  bool isDialogActive = false;
  bool isShowOKButton = false;
  DialogDataPtr nowDialogData;
  std::function<void()> OnClosedCallBack;
  std::function<void()> OnCompleteFormCallBack;  // not used
  engine::TweenPtr AutoCloseByVideoEnd;
  bool isCompleteTransform = false;
  bool isAutoCloseByVideoEndPaused = false;

  virtual void Init();
  virtual void ActivateDialog(const DialogDataPtr& request);
  virtual void DiactiveDialog();
  virtual void UpdateDialogContent(const DialogDataPtr& request);
  virtual void UpdateText(const std::string& text);

  void OpenDialog();
  void DialogOpenComplete();
  void DialogCloseComplete();
  void ShowOKButton();
  void HideOKButton();
  void ResetOKButton();
  void SetDialogPosition(engine::Transform* position);
  void SetCallBack(std::function<void()> callback) { OnClosedCallBack = std::move(callback); }
  void VideoEndAutoClose();
  void TextRead();
  void ForceRebuildTextMeshes();
  bool IsCompleteTransform() const { return isCompleteTransform; }
  void AutoCloseByVideoEndPause();
  void AutoCloseByVideoEndReStart();

  void Fields(engine::Archive& ar) override;

 protected:
  // Calls `fn` after `seconds` of unscaled time, unless this view has been given another
  // request or been closed in the meantime (a late step of an old request must not touch a
  // newer one).
  engine::TweenPtr AfterUnscaled(float seconds, std::function<void()> fn);
  // Goes up with every request and every close.
  int requestGeneration_ = 0;
};
