#pragma once
// The online battle map's manager (MultiPlayerMapManager, built by the online subsystem):
// the restart point nearest to the player rig.
namespace engine {
class Transform;
}

class RestartPointSource {
 public:
  virtual ~RestartPointSource() = default;
  virtual engine::Transform* GetRestartTransform() = 0;
};
