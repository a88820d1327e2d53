#include "story/talk/AdvChoicePointer.h"

#include "core/sceneflow/GameInstance.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Registry.h"
#include "engine/ui/Button.h"

namespace Talk {
namespace {

engine::Button* ButtonOf(engine::GameObject* hit) { return hit ? hit->GetComponent<engine::Button>() : nullptr; }

}  // namespace

void AdvChoicePointer::Init() {
  if (isInit) return;
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) rHit = pointers->DominantHandRaycaster;
  UIRaycaster* ray = rHit.get();
  if (!ray) return;
  isInit = true;
  ray->EnableUpdateRaycasting(false);
  ray->AddOnRaycastEnterEvent(
      [](engine::GameObject* hit) {
        if (engine::Button* b = ButtonOf(hit)) b->PointerEnter();
      },
      this);
  ray->AddOnRaycastExitEvent(
      [](engine::GameObject* hit) {
        if (engine::Button* b = ButtonOf(hit)) b->PointerExit();
      },
      this);
  ray->AddOnTriggerDownEvent(
      [](engine::GameObject* hit) {
        if (engine::Button* b = ButtonOf(hit)) {
          b->PointerDown();
          b->PointerClick();
        }
      },
      this);
}

void AdvChoicePointer::SetPointerUpdate(bool b) {
  if (UIRaycaster* ray = rHit.get()) ray->EnableUpdateRaycasting(b);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::AdvChoicePointer, AdvChoicePointer)
