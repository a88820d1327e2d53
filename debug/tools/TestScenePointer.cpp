/*
 * Checks every frame whether the dominant hand's pointer still carries this component's handlers,
 * and wires it when it does not. The ray and its event generation at the last wiring are
 * remembered for that check.
 */
#include "debug/tools/TestScenePointer.h"

#include "core/sceneflow/GameInstance.h"
#include "core/ui/PointerButtons.h"
#include "core/ui/UIRaycastManager.h"
#include "core/ui/UIRaycaster.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_COMPONENT(TestScenePointer)

void TestScenePointer::Update() {
  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  UIRaycaster* ray = pointers ? pointers->DominantHandRaycaster.get() : nullptr;
  if (!ray) return;
  // A scene change clears the pointer's handlers: add them again after one.
  if (ray == pointer_.get() && ray->EventGeneration() == generation_) return;
  pointer_ = ray;
  generation_ = ray->EventGeneration();
  ray->EnableUpdateRaycasting(true);
  PointerButtons::Forward(*ray, PointerButtons::OnHitObject, this);
}
