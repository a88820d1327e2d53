/*
 * Translates a pointer's enter, exit and trigger events into calls on an engine button, which the
 * supplied buttonOf finds anew for each event.
 */
#include "core/ui/PointerButtons.h"

#include "engine/GameObject.h"

namespace PointerButtons {

engine::Button* OnHitObject(engine::GameObject* hit) { return hit ? hit->GetComponent<engine::Button>() : nullptr; }

void Forward(UIRaycaster& pointer, ButtonOf buttonOf, const engine::Object* owner) {
  pointer.AddOnRaycastEnterEvent(
      [buttonOf](engine::GameObject* hit) {
        if (engine::Button* b = buttonOf(hit)) b->PointerEnter();
      },
      owner);
  pointer.AddOnRaycastExitEvent(
      [buttonOf](engine::GameObject* hit) {
        if (engine::Button* b = buttonOf(hit)) b->PointerExit();
      },
      owner);
  // A trigger pull that hits nothing arrives with nullptr, so buttonOf must accept it.
  pointer.AddOnTriggerDownEvent(
      [buttonOf](engine::GameObject* hit) {
        if (engine::Button* b = buttonOf(hit)) {
          b->PointerDown();
          // The click follows at once because the handler reacts to the trigger going down, not to
          // its release.
          b->PointerClick();
        }
      },
      owner);
}

}  // namespace PointerButtons
