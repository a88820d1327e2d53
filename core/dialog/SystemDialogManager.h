#pragma once
// The in-world system dialog. (Thin for now: the scene change's calls only.)
#include "engine/Component.h"

class SystemDialogManager : public engine::Component {
 public:
  virtual void Init() {}
  void SetDialogEvent() {}
};
