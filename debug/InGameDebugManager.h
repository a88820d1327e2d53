#pragma once
// The debug console's manager. For now: start-up calls Init last when a scene carries one,
// and it remembers the main camera's object.
#include "core/sceneflow/BaseInGameDebugManager.h"
#include "engine/GameObject.h"

class InGameDebugManager : public BaseInGameDebugManager {
 public:
  void Init() override;
  bool initialized = false;
  engine::Ref<engine::GameObject> mainCameraObject;
};
