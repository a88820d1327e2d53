/*
 * Evaluates a spline through way points and moves objects along it. Way points arrive through
 * SetWaypoints or from an archive, and both ways rebuild a table of cumulative length in local
 * space. The distance methods convert between that table and path units, and the pose methods work
 * from units and apply the object's transform. The cart and the follower advance a distance by
 * speed and frame time, clamp it to the path's length and take the pose found there.
 */
#include "engine/vcam/SmoothPath.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void to_json(Json& j, const SmoothPath::Waypoint& w) {
  j = Json{{"position", Json::array({w.position.x, w.position.y, w.position.z})}, {"roll", w.roll}};
}
void from_json(const Json& j, SmoothPath::Waypoint& w) {
  // The position is required, as at() throws when it is missing; a missing roll reads as 0.
  from_json(j.at("position"), w.position);
  w.roll = j.value("roll", 0.0f);
}

void SmoothPath::SetWaypoints(std::vector<Waypoint> points) {
  waypoints_ = std::move(points);
  Rebuild();
}

void SmoothPath::Fields(Archive& ar) {
  ar("waypoints", waypoints_);
  // The table is derived and not archived, so it has to be made again from the way points just
  // read.
  if (ar.reading()) Rebuild();
}

Vector3 SmoothPath::LocalPosition(float unit) const {
  const int n = static_cast<int>(waypoints_.size());
  if (n == 0) return Vector3();
  if (n == 1) return waypoints_[0].position;
  unit = std::clamp(unit, 0.0f, MaxUnit());
  // The last way point belongs to the last segment: with 4 points, unit 3 gives i = 2 and t = 1,
  // which keeps i + 1 in range.
  int i = std::min(static_cast<int>(std::floor(unit)), n - 2);
  const float t = unit - static_cast<float>(i);
  const Vector3 p1 = waypoints_[i].position, p2 = waypoints_[i + 1].position;
  // Mirrored neighbours at the ends keep the end tangents along the first and last chords.
  const Vector3 p0 = i > 0 ? waypoints_[i - 1].position : p1 * 2.0f - p2;
  const Vector3 p3 = i + 2 < n ? waypoints_[i + 2].position : p2 * 2.0f - p1;
  const float t2 = t * t, t3 = t2 * t;
  // Gives p1 at t = 0 and p2 at t = 1, so neighbouring segments meet at their shared way point.
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

Vector3 SmoothPath::LocalTangent(float unit) const {
  const int n = static_cast<int>(waypoints_.size());
  if (n < 2) return Vector3::forward();
  unit = std::clamp(unit, 0.0f, MaxUnit());
  int i = std::min(static_cast<int>(std::floor(unit)), n - 2);
  const float t = unit - static_cast<float>(i);
  const Vector3 p1 = waypoints_[i].position, p2 = waypoints_[i + 1].position;
  const Vector3 p0 = i > 0 ? waypoints_[i - 1].position : p1 * 2.0f - p2;
  const Vector3 p3 = i + 2 < n ? waypoints_[i + 2].position : p2 * 2.0f - p1;
  // The derivative of LocalPosition's cubic by t, not normalized. The two must use the same
  // segment choice and end points, or the facing drifts from the motion.
  return ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2 * t) + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3 * t * t)) *
         0.5f;
}

void SmoothPath::Rebuild() {
  table_.clear();
  const int n = static_cast<int>(waypoints_.size());
  if (n < 2) {
    // A table of one entry marks a path without length; the distance conversions then return 0.
    table_.push_back(0);
    return;
  }
  const int steps = (n - 1) * kResolution;
  table_.reserve(steps + 1);
  table_.push_back(0);
  Vector3 prev = LocalPosition(0);
  float total = 0;
  for (int s = 1; s <= steps; ++s) {
    const Vector3 p = LocalPosition(static_cast<float>(s) / kResolution);
    // Adds straight chords between samples, so entry s is the approximate length up to unit s /
    // kResolution. Three way points give 64 steps and 65 entries.
    total += Vector3::Distance(prev, p);
    table_.push_back(total);
    prev = p;
  }
}

float SmoothPath::PathLength() const {
  // Measured in the path's local space, scaled by the object's scale along x.
  const float scale = transform() ? transform()->lossyScale().x : 1.0f;
  return table_.empty() ? 0.0f : table_.back() * scale;
}

float SmoothPath::DistanceToUnit(float distance) const {
  if (table_.size() < 2) return 0;
  const float scale = transform() ? transform()->lossyScale().x : 1.0f;
  // The table is in local units, so the scale is divided out first; a scale of 0 maps every
  // distance to the start.
  const float d = std::clamp(scale != 0 ? distance / scale : 0.0f, 0.0f, table_.back());
  auto it = std::lower_bound(table_.begin(), table_.end(), d);
  // The table begins with 0, so d = 0 stops here, and past this line hi - 1 is a valid index.
  if (it == table_.begin()) return 0;
  const size_t hi = static_cast<size_t>(it - table_.begin());
  const float a = table_[hi - 1], b = table_[hi];
  const float f = b > a ? (d - a) / (b - a) : 0.0f;
  // If d lies halfway between entries 32 and 33, this gives 32.5 / 32, just past the second way
  // point.
  return (static_cast<float>(hi - 1) + f) / kResolution;
}

float SmoothPath::UnitToDistance(float unit) const {
  if (table_.size() < 2) return 0;
  const float u = std::clamp(unit, 0.0f, MaxUnit()) * kResolution;
  // Leaves room for lo + 1: at the end of a table of 65 entries u is 64, lo is 63 and f is 1.
  const size_t lo = std::min(static_cast<size_t>(std::floor(u)), table_.size() - 2);
  const float f = u - static_cast<float>(lo);
  const float scale = transform() ? transform()->lossyScale().x : 1.0f;
  return (table_[lo] + (table_[lo + 1] - table_[lo]) * f) * scale;
}

Vector3 SmoothPath::EvaluatePosition(float unit) const {
  const Vector3 local = LocalPosition(unit);
  return transform() ? transform()->TransformPoint(local) : local;
}

Vector3 SmoothPath::EvaluateTangent(float unit) const {
  const Vector3 local = LocalTangent(unit);
  return transform() ? transform()->TransformDirection(local) : local;
}

Quaternion SmoothPath::EvaluateOrientation(float unit) const {
  Vector3 fwd = EvaluateTangent(unit);
  // A tangent of almost no length, as when all way points coincide, gives no direction to look
  // along.
  if (fwd.magnitude() < 1e-6f) fwd = transform() ? transform()->forward() : Vector3::forward();
  const Vector3 up = transform() ? transform()->up() : Vector3::up();
  Quaternion q = Quaternion::LookRotation(fwd.normalized(), up);
  float roll = 0;
  const int n = static_cast<int>(waypoints_.size());
  if (n >= 2) {
    const float u = std::clamp(unit, 0.0f, MaxUnit());
    const int i = std::min(static_cast<int>(std::floor(u)), n - 2);
    roll = Mathf::LerpUnclamped(waypoints_[i].roll, waypoints_[i + 1].roll, u - static_cast<float>(i));
  } else if (n == 1) {
    roll = waypoints_[0].roll;
  }
  // Multiplied on the right, so the roll turns about the axis the path already faces.
  return q * Quaternion::Euler(0, 0, roll);
}

void DollyCart::Place() {
  if (SmoothPath* p = path.get()) {
    // The clamped value is stored, so no distance builds up beyond an end and a reversed speed
    // takes effect at once.
    position = std::clamp(position, 0.0f, p->PathLength());
    transform()->SetPositionAndRotation(p->EvaluatePositionAtDistance(position),
                                        p->EvaluateOrientationAtDistance(position));
  }
}

void DollyCart::Update() {
  if (!path.get()) return;
  position += speed * Time::deltaTime();
  Place();
}

void DollyCart::Fields(Archive& ar) {
  ar("path", path);
  ar("speed", speed);
  ar("position", position);
}

void SplineFollower::SetPosition(float distance) {
  // Without a path the distance is kept unclamped. With one, the follower stops at an end while
  // isPlaying stays true.
  position = distance;
  if (SmoothPath* p = path.get()) {
    position = std::clamp(position, 0.0f, p->PathLength());
    transform()->SetPositionAndRotation(p->EvaluatePositionAtDistance(position),
                                        p->EvaluateOrientationAtDistance(position));
  }
}

void SplineFollower::Update() {
  if (!isPlaying || !path.get()) return;
  SetPosition(position + speed * Time::deltaTime());
}

void SplineFollower::Fields(Archive& ar) {
  ar("path", path);
  ar("speed", speed);
  ar("position", position);
  // isPlaying is not archived; Awake sets it when this flag is on.
  ar("playOnAwake", playOnAwake);
}

ENGINE_REGISTER_COMPONENT(SmoothPath)
ENGINE_REGISTER_COMPONENT(DollyCart)
ENGINE_REGISTER_COMPONENT(SplineFollower)

}  // namespace engine
