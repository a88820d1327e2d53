#pragma once
// Turns the dominant-hand pointer's reports into button events: entering and leaving an
// object that carries a button, and a trigger pull over it (down, then click).
#include "core/ui/UIRaycaster.h"
#include "engine/Component.h"

namespace Talk {

class AdvChoicePointer : public engine::Component {
 public:
  engine::Ref<UIRaycaster> rHit;
  bool isInit = false;

  // The first time only: takes the dominant-hand pointer, switches its ray off and adds the
  // three handlers.
  void Init();
  void SetPointerUpdate(bool b);
};

}  // namespace Talk
