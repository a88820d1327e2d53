#pragma once
// A course point (PassPoint, built by the race subsystem) as the respawn reads it.
#include <string>

namespace engine {
class Transform;
}

class RespawnPassPoint {
 public:
  virtual ~RespawnPassPoint() = default;
  // "end" for a section end.
  virtual std::string SectionInfoType() const = 0;
  virtual engine::Transform* PassPointTransform() const = 0;
  // The last of the next pass points (edgesTo); nullptr when there is none.
  virtual engine::Transform* LastEdgeToTransform() const = 0;
};
