#pragma once
// The mascot's star menu: its texts show while it is focused; the mascot folds it away
// while the wand points at a room object.
#include "engine/Archive.h"
#include "engine/render/Renderer.h"
#include "room/quib/BaseQuibPart.h"

class SiderealMenuQuibPart : public BaseQuibPart {
 public:
  engine::Ref<engine::Renderer> textTitleRenderer;
  engine::Ref<engine::Renderer> textBodyRenderer;

  void Setup() override { quibPartType = ::QuibPartType::SiderealMenu; }
  void OnFocused() override;
  void OnUnFocused() override;
  void ChangeModeOn();
  void ChangeModeOff();

  void Fields(engine::Archive& ar) override {
    ar("textTitleRenderer", textTitleRenderer);
    ar("textBodyRenderer", textBodyRenderer);
  }

 private:
  void ShowTexts(bool show);
};
