#pragma once
// The race's course-out manager (CourseOutManager, built by the race subsystem) as the
// respawn reads it: where to put the player, the pass point the player heads for, and the
// flag that a respawn runs.
namespace engine {
class Transform;
}
class RespawnPassPoint;

class CourseOutRespawnSource {
 public:
  virtual ~CourseOutRespawnSource() = default;
  virtual engine::Transform* GetPrevPassPointTransform() = 0;
  // The target pass point; nullptr when there is none yet.
  virtual RespawnPassPoint* TargetPassPoint() = 0;
  virtual void SetNowRespawning(bool respawning) = 0;
};
