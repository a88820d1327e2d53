#pragma once
// A selectable button of the interface: a pointer tells it when it is entered, left,
// pressed and clicked; it passes each event to the handlers on its object (components that
// implement PointerEventHandler) and a click to its onClick list. A button that is not
// interactable, or whose object is inactive, takes no events.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/events/EventList.h"

namespace engine {

class PointerEventHandler {
 public:
  virtual ~PointerEventHandler() = default;
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown() {}
  virtual void OnPointerClick() {}
  virtual void OnDeselect() {}
};

class Button : public Component {
 public:
  bool interactable = true;
  // What a click does: the designers' calls ("onClick"), then listeners added by code.
  EventList onClick;

  void PointerEnter();
  void PointerExit();
  void PointerDown();
  void PointerClick();
  void Deselect();

  void Fields(Archive& ar) override;

 private:
  bool TakesEvents() const;
  template <class F>
  void Dispatch(F&& event);
};

}  // namespace engine
