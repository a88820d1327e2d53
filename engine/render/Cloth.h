#pragma once
// A cloth simulation on a skinned mesh, as data. Headless nothing is simulated; what the
// game does with cloth is find it and reset it, which returns the cloth to its rest pose
// (counted so that callers can be checked).
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Cloth : public Component {
 public:
  bool useGravity = true;
  float damping = 0;
  Vector3 externalAcceleration;

  // Drops the simulated state: particles back at rest, the motion of the transform forgotten.
  void ResetSimulation();
  int resetCount() const { return resetCount_; }
  int lastResetFrame() const { return lastResetFrame_; }

  void Fields(Archive& ar) override;

 private:
  int resetCount_ = 0;
  int lastResetFrame_ = -1;
};

}  // namespace engine
