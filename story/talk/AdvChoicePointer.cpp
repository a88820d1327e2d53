/*
 * Connects the dominant-hand ray to button events once, then lets its owner switch the ray on and
 * off.
 */
#include "story/talk/AdvChoicePointer.h"

#include "core/sceneflow/GameInstance.h"
#include "core/ui/PointerButtons.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Registry.h"
#include "engine/ui/Button.h"

namespace Talk {

void AdvChoicePointer::Init() {
  if (isInit) return;
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) rHit = pointers->DominantHandRaycaster;
  UIRaycaster* ray = rHit.get();
  if (!ray) return;
  // Set only after a ray was found, so an Init that came too early can be repeated; later calls
  // return at once.
  isInit = true;
  ray->EnableUpdateRaycasting(false);
  PointerButtons::Forward(*ray, PointerButtons::OnHitObject, this);
}

void AdvChoicePointer::SetPointerUpdate(bool b) {
  if (UIRaycaster* ray = rHit.get()) ray->EnableUpdateRaycasting(b);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::AdvChoicePointer, AdvChoicePointer)
