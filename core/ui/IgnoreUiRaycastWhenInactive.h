#pragma once
// A screen-interface raycast filter: a point is a valid hit only while the object is active
// in the hierarchy.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

class IgnoreUiRaycastWhenInactive : public engine::Component {
 public:
  bool IsRaycastLocationValid(engine::Vector2 screenPoint) const { return gameObject()->activeInHierarchy(); }
};
