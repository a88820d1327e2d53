/*
 * Both static calls reach one Ref in world-local state; selecting an object overwrites the last
 * one, and no handler is called here.
 */
#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {

struct FocusState {
  Ref<GameObject> selected;
};

}  // namespace

GameObject* EventSystem::currentSelectedGameObject() { return detail::Local<FocusState>().selected.get(); }
void EventSystem::SetSelectedGameObject(GameObject* selected) { detail::Local<FocusState>().selected = Ref<GameObject>(selected); }

}  // namespace engine
