#pragma once
// A lock-on marker: faces the head and follows its target.
#include "engine/Component.h"
#include "engine/Object.h"

class MultiBattleLockOnMarker : public engine::Component {
 public:
  engine::Ref<engine::GameObject> camera;
  engine::Ref<engine::GameObject> targetObject;
  bool isLockOn = false;
  void LateUpdate() override;
};
