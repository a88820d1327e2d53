// Steps of the private room: OK on the room's dialog as it shows, and the hand menu's way back
// to the title.
#include <memory>
#include <string>

#include "core/dialog/DialogManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/vr/VRRuntime.h"
#include "room/myroom/MyRoomGlobalMenuController.h"

namespace driver {
namespace {

constexpr float kDialogSeconds = 60.0f;
constexpr float kMenuSeconds = 10.0f;
constexpr float kCloseSeconds = 5.0f;

// The dialog view that shows its OK button (a video dialog shows it at the video's end), or
// nullptr.
BaseDialogUIController* OpenDialogView() {
  for (DialogManager* m : engine::FindObjectsOfType<DialogManager>()) {
    BaseDialogUIController* view = m->GetNowUseBaseDialogUIManager();
    if (view && view->isDialogActive && m->IsDialogTransformComplete() && view->isShowOKButton) return view;
  }
  return nullptr;
}

// Waits for a dialog to offer its OK button, then presses it; done once the dialog has closed.
class DialogOkStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!press_) {
      BaseDialogUIController* view = OpenDialogView();
      if (!view) return context.WaitUntil(false, kDialogSeconds, "a dialog to open with its OK button");
      view_ = engine::Ref<BaseDialogUIController>(view);
      shown_ = view->nowDialogData ? view->nowDialogData->text : std::string();
      press_ = std::make_unique<Press>(Target::AtPath(view->gameObject()->name() + "/Body/" +
                                                      DialogManager::OKButtonObjectName));
    }
    if (!pressed_) {
      // The press lets go of the trigger before it is done.
      const Status s = context.Run(*press_);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    BaseDialogUIController* view = view_.get();
    const bool stillOpen = view && view->isDialogActive && view->nowDialogData && view->nowDialogData->text == shown_;
    return closed_.Tick(context, !stillOpen);
  }
  std::string Report() const override {
    std::string first = shown_.substr(0, shown_.find('\n'));
    return "dialog ok \"" + first + "\"";
  }

 private:
  engine::Ref<BaseDialogUIController> view_;
  std::unique_ptr<Press> press_;
  std::string shown_;
  bool pressed_ = false;
  Wait closed_{"the dialog to close", kCloseSeconds};
};

// Opens the room's hand menu with the menu button and presses its go-to-title button; done
// once the change to the title has begun.
class RoomMenuTitleStep : public Step {
 public:
  RoomMenuTitleStep() : press_(Target::Named("GoTitleButton")) {}
  Status Tick(PlanContext& context) override {
    GameManager* gm = GameInstance::GameManager();
    if (menuDown_) {
      engine::VRRuntime::SetButton(engine::VRButton::Menu, engine::VRHand::Left, false);
      menuDown_ = false;
      return Status::Running;
    }
    if (pressed_ || (opens_ > 0 && gm && gm->IsLoading)) {
      // The press has started the change (the trigger's release may still be due).
      if (!pressed_) context.pointer().SetTrigger(false);
      const bool left = !engine::FindObjectOfType<MyRoomGlobalMenuController>();
      if ((gm && gm->IsLoading) || left) return Status::Done;
      return context.WaitUntil(false, pressedAt_ + kMenuSeconds, "the change to the title");
    }
    auto* menu = engine::FindObjectOfType<MyRoomGlobalMenuController>();
    if (!menu) return context.WaitUntil(false, kDialogSeconds, "the private room's hand menu");
    engine::GameObject* root = menu->rootTransform.get();
    if (!root) return context.Fail("the room's hand menu has no root");
    if (opens_ == 0 && gm && gm->IsLoading) return context.WaitUntil(false, kDialogSeconds, "the room to be up");
    if (!root->activeSelf()) {
      if (++opens_ > 3) return context.Fail("the menu button does not open the room's hand menu");
      engine::VRRuntime::SetButton(engine::VRButton::Menu, engine::VRHand::Left, true);
      menuDown_ = true;
      return Status::Running;
    }
    const Status s = context.Run(press_);
    if (s != Status::Done) return s;
    pressed_ = true;
    pressedAt_ = context.StepSeconds();
    return Status::Running;
  }
  std::string Report() const override { return "room menu title"; }

 private:
  Press press_;
  bool menuDown_ = false;
  bool pressed_ = false;
  float pressedAt_ = 0;
  int opens_ = 0;
};

}  // namespace

DRIVER_STEP("dialog ok", "dialog ok", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<DialogOkStep>();
})

DRIVER_STEP("room menu title", "room menu title", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<RoomMenuTitleStep>();
})

}  // namespace driver
