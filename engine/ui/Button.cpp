/*
 * Turns each pointer call into a call on the handlers of the button's own object, gated by one
 * shared test of the flag and the object's active state. A click also tells the press counters
 * whether it was acted on or dropped, and runs the onClick list last.
 */
#include "engine/ui/Button.h"

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/ui/PressReport.h"

namespace engine {

bool Button::TakesEvents() const { return interactable && gameObject() && gameObject()->activeInHierarchy(); }

template <class F>
void Button::Dispatch(F&& event) {
  if (!TakesEvents()) return;
  // A handler may switch the object off; the list is taken first.
  for (PointerEventHandler* h : gameObject()->GetComponents<PointerEventHandler>()) event(*h);
}

void Button::PointerEnter() {
  Dispatch([](PointerEventHandler& h) { h.OnPointerEnter(); });
}
void Button::PointerExit() {
  Dispatch([](PointerEventHandler& h) { h.OnPointerExit(); });
}
void Button::PointerDown() {
  Dispatch([](PointerEventHandler& h) { h.OnPointerDown(); });
}
void Button::Deselect() {
  Dispatch([](PointerEventHandler& h) { h.OnDeselect(); });
}

void Button::PointerClick() {
  if (!TakesEvents()) {
    presses::Ignored(gameObject() && !gameObject()->activeInHierarchy() ? "the button is switched off"
                                                                        : "the button is not interactable");
    return;
  }
  // Said before any handler runs, so the press counts as taken even if a handler switches the
  // object off.
  presses::Taken();
  Dispatch([](PointerEventHandler& h) { h.OnPointerClick(); });
  // Not tested again: the list runs even when a handler has just cleared interactable.
  onClick.Invoke(gameObject()->name() + ".onClick");
}

void Button::Fields(Archive& ar) {
  ar("interactable", interactable);
  onClick.Fields(ar, "onClick");
}

ENGINE_REGISTER_COMPONENT(Button)

}  // namespace engine
