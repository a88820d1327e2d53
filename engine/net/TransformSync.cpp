/*
 * Sends the local pose of the synced transform when the stream is writing, and turns a received
 * pose into a target and a speed. Update then moves remote copies towards that target each frame,
 * while the copy driven here is left alone. Position goes before rotation in both directions, and
 * both ends need the same sync flags, because the stream holds values without names.
 */
#include "engine/net/TransformSync.h"

#include <algorithm>
#include <cmath>

#include "engine/Archive.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TransformSync)

namespace {

// Degrees between two rotations. The absolute value is there because q and -q are the same
// rotation, and the cap at 1 because rounding could push the dot product past it and make acos
// return NaN. A dot of 0.7071 gives about 90.
float AngleBetween(Quaternion a, Quaternion b) {
  float d = std::min(1.0f, std::fabs(Quaternion::Dot(a.normalized(), b.normalized())));
  return 2.0f * std::acos(d) * 57.29578f;
}

// Normalised linear blend along the shorter way round.
Quaternion Blend(Quaternion a, Quaternion b, float t) {
  // Negating all four parts keeps the rotation but puts both quaternions on the same side, so the
  // blend does not take the long way.
  if (Quaternion::Dot(a, b) < 0) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
  Quaternion q(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
  return q.normalized();
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void TransformSync::Fields(Archive& ar) {
  ar("syncPosition", syncPosition);
  ar("syncRotation", syncRotation);
  ar("target", target);
}

Transform* TransformSync::Synced() const { return target ? target.get() : transform(); }

void TransformSync::OnNetworkSerialize(NetworkStream& stream) {
  Transform* t = Synced();
  if (stream.IsWriting()) {
    if (syncPosition) {
      Vector3 p = t->localPosition();
      stream.Send(net::Vec3{p.x, p.y, p.z});
    }
    if (syncRotation) {
      Quaternion q = t->localRotation();
      stream.Send(net::Quat{q.x, q.y, q.z, q.w});
    }
    return;
  }
  const float interval = 1.0f / static_cast<float>(NetworkService::SerializationRate());
  if (syncPosition) {
    net::Vec3 p;
    if (!stream.Receive(p)) return;
    targetPosition_ = {p.x, p.y, p.z};
    // At 10 writes per second the interval is 0.1 s, so a gap of 0.5 gives a speed of 5 per
    // second.
    positionSpeed_ = Vector3::Distance(t->localPosition(), targetPosition_) / interval;
  }
  if (syncRotation) {
    net::Quat q;
    if (!stream.Receive(q)) return;
    Quaternion r(q.x, q.y, q.z, q.w);
    // A zero quaternion is no rotation.
    if (Quaternion::Dot(r, r) < 1e-6f) return;
    targetRotation_ = r.normalized();
    angleSpeed_ = AngleBetween(t->localRotation(), targetRotation_) / interval;
  }
  if (!received_) {
    // The first pose is taken as it is.
    if (syncPosition) t->SetLocalPosition(targetPosition_);
    if (syncRotation) t->SetLocalRotation(targetRotation_);
  }
  received_ = true;
}

void TransformSync::Update() {
  auto* view = GetComponent<NetworkView>();
  // Without a view beside it the object counts as remote and still follows.
  if (!received_ || (view && view->IsMine())) return;
  Transform* t = Synced();
  const float dt = Time::deltaTime();
  if (syncPosition && Finite(targetPosition_)) {
    Vector3 from = t->localPosition();
    float gap = Vector3::Distance(from, targetPosition_);
    float step = positionSpeed_ * dt;
    // With a gap of 0.5, a speed of 5 and a frame of 0.02 s, the step is 0.1 and the blend factor
    // 0.2. Taking the target when the step covers the gap prevents overshoot, and the tiny limit
    // avoids dividing by almost nothing.
    t->SetLocalPosition(gap <= step || gap < 1e-5f ? targetPosition_ : Vector3::LerpUnclamped(from, targetPosition_, step / gap));
  }
  if (syncRotation) {
    Quaternion from = t->localRotation();
    float angle = AngleBetween(from, targetRotation_);
    float step = angleSpeed_ * dt;
    t->SetLocalRotation(angle <= step || angle < 1e-3f ? targetRotation_ : Blend(from, targetRotation_, step / angle));
  }
}

}  // namespace engine
