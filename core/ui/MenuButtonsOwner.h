#pragma once
// A menu whose buttons a sub-panel (the controls manual) hides and brings back. The pause
// board, the story's global menu and the free-flight menu implement it.
class MenuButtonsOwner {
 public:
  virtual ~MenuButtonsOwner() = default;
  virtual void ShowAllButtons() {}
  virtual void EnableAllButtons() {}
};
