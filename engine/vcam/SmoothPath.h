#pragma once
// A smooth path through way points (in the path object's local space), each with a roll. The
// curve is a Catmull-Rom spline: it passes through every way point and its tangent at a way
// point is half the chord between its neighbours (the end points are mirrored). Positions are
// addressed either by path units (0 at the first way point, 1 at the second, ...) or by
// distance along the curve; distances come from an arc-length table built when the way
// points change.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class SmoothPath : public Component {
 public:
  struct Waypoint {
    Vector3 position;
    float roll = 0;
  };
  // Table steps per segment.
  static constexpr int kResolution = 32;

  // Replaces the way points (local space).
  void SetWaypoints(std::vector<Waypoint> points);
  const std::vector<Waypoint>& waypoints() const { return waypoints_; }

  float MaxUnit() const { return waypoints_.empty() ? 0.0f : static_cast<float>(waypoints_.size() - 1); }
  float PathLength() const;

  // World-space samples by path unit (clamped to the path).
  Vector3 EvaluatePosition(float unit) const;
  Vector3 EvaluateTangent(float unit) const;
  Quaternion EvaluateOrientation(float unit) const;
  // The same by distance along the path (clamped to 0 .. PathLength()).
  float DistanceToUnit(float distance) const;
  float UnitToDistance(float unit) const;
  Vector3 EvaluatePositionAtDistance(float distance) const { return EvaluatePosition(DistanceToUnit(distance)); }
  Quaternion EvaluateOrientationAtDistance(float distance) const {
    return EvaluateOrientation(DistanceToUnit(distance));
  }

  void Fields(Archive& ar) override;

 private:
  Vector3 LocalPosition(float unit) const;
  Vector3 LocalTangent(float unit) const;
  void Rebuild();
  std::vector<Waypoint> waypoints_;
  std::vector<float> table_;  // distance at unit i / kResolution
};

void to_json(Json& j, const SmoothPath::Waypoint& w);
void from_json(const Json& j, SmoothPath::Waypoint& w);

// Moves its object along a path at a speed (distance per second, scaled time) and sets its
// position and rotation from the path each frame.
class DollyCart : public Component {
 public:
  Ref<SmoothPath> path;
  float speed = 0;
  float position = 0;  // distance along the path

  // Puts the object on the path at the current position.
  void Place();
  void Update() override;
  void Fields(Archive& ar) override;
};

// Follows a path at a speed while playing, like a cart, but started and stopped by its owner;
// its position is read in distance units.
class SplineFollower : public Component {
 public:
  Ref<SmoothPath> path;
  float speed = 0;
  float position = 0;
  bool isPlaying = false;
  bool playOnAwake = false;

  void Play() { isPlaying = true; }
  void Stop() { isPlaying = false; }
  void SetPosition(float distance);
  void Awake() override { if (playOnAwake) Play(); }
  void Update() override;
  void Fields(Archive& ar) override;
};

}  // namespace engine
