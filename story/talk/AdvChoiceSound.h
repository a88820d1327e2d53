#pragma once
// Hover and click feedback on a choice button: a sound, its decorations and a larger scale
// while it is selected.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace Talk {

class AdvChoiceSound : public engine::Component, public engine::PointerEventHandler {
 public:
  std::vector<engine::Ref<engine::GameObject>> decos;
  float selectedScale = 1.2f;

  void OnPointerEnter() override;
  void OnPointerClick() override;
  void OnPointerExit() override { Deselect(); }
  void OnDeselect() override { Deselect(); }
  void OnDisable() override { Deselect(); }
  void Fields(engine::Archive& ar) override;

  bool IsSelected() const { return selected_; }

 private:
  void Select();
  void Deselect();
  bool selected_ = false;
};

}  // namespace Talk
