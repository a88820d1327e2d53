#pragma once
// The online menu that the room's online entry shows and hides; the online play derives it.
#include "engine/Component.h"

class BaseMultiPlayMenu : public engine::Component {
 public:
  virtual void OpenUI() = 0;
  virtual void CloseUI() = 0;
};
