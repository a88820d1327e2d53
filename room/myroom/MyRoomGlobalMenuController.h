#pragma once
// The room's hand menu: its one button goes back to the title screen.
#include "core/ui/BaseGlobalMenuController.h"
#include "core/ui/MenuButton.h"
#include "engine/Archive.h"

class MyRoomGlobalMenuController : public BaseGlobalMenuController {
 public:
  engine::Ref<MenuButton> goTitleMenuButton;

  void Start() override;
  void Fields(engine::Archive& ar) override {
    BaseGlobalMenuController::Fields(ar);
    ar("goTitleMenuButton", goTitleMenuButton);
  }

 private:
  bool IsTitleButton(engine::GameObject* hit) const;
  void ShowHighlight(bool show);
};
