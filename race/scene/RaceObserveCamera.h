#pragma once
// The debug camera that watches a computer-controlled racer or the ghost pacer
// (TrackingCamera, built in debug/, which builds on race/). The race scene manager finds it on
// its designers' object npcDebugCamera when the observe mode is switched on.
namespace engine {
class GameObject;
}

class RaceObserveCamera {
 public:
  virtual ~RaceObserveCamera() = default;
  // Follows the target, switched on and drawn over the main camera.
  virtual void Init(engine::GameObject* target) = 0;
};
