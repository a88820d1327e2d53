/*
 * Lets a search by name start from a component: its object's hierarchy is walked, and a null
 * component finds nothing.
 */
#pragma once
#include <string>

#include "core/util/SceneObjectExtensions.h"
#include "engine/Component.h"

class ComponentExtensions {
 public:
  static engine::GameObject* FindDeep(engine::Component* self, const std::string& name, bool includeInactive = false) {
    return self ? SceneObjectExtensions::FindDeep(self->gameObject(), name, includeInactive) : nullptr;
  }
};
