#include "engine/jobs/TransformAccess.h"

#include <unordered_map>

namespace engine {

namespace {
Vector3 SafeDivide(Vector3 v, Vector3 s) {
  auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

Vector3 TransformAccess::position() const {
  // Transform::TransformPoint applied from the nearest parent up.
  Vector3 p = pose_->localPosition;
  for (const auto& parent : *parents_) p = parent.localPosition + parent.localRotation * Vector3::Scale(parent.localScale, p);
  return p;
}

void TransformAccess::SetPosition(Vector3 p) {
  // Transform::InverseTransformPoint, from the root down.
  for (auto it = parents_->rbegin(); it != parents_->rend(); ++it)
    p = SafeDivide(Quaternion::Inverse(it->localRotation) * (p - it->localPosition), it->localScale);
  pose_->localPosition = p;
}

Quaternion TransformAccess::ParentRotation() const {
  Quaternion q;
  for (auto it = parents_->rbegin(); it != parents_->rend(); ++it) q = q * it->localRotation;
  return q;
}

Quaternion TransformAccess::rotation() const { return ParentRotation() * pose_->localRotation; }

void TransformAccess::SetRotation(Quaternion q) {
  pose_->localRotation = parents_->empty() ? q : Quaternion::Inverse(ParentRotation()) * q;
}

TransformAccessArray::TransformAccessArray(const std::vector<Transform*>& transforms) : created_(true) {
  transforms_.reserve(transforms.size());
  for (Transform* t : transforms) transforms_.emplace_back(t);
}

Transform* TransformAccessArray::operator[](int index) const {
  if (index < 0 || index >= length()) return nullptr;
  return transforms_[static_cast<size_t>(index)].get();
}

void TransformAccessArray::Add(Transform* t) {
  created_ = true;
  transforms_.emplace_back(t);
}

void TransformAccessArray::Dispose() {
  transforms_.clear();
  created_ = false;
}

namespace detail {

void TransformJobData::Capture(const TransformAccessArray& array) {
  const auto& src = array.transforms();
  targets = src;
  poses.assign(src.size(), TransformPose{});
  chainOf.assign(src.size(), -1);
  present.assign(src.size(), false);
  std::unordered_map<const Transform*, int> chainIndex;
  for (size_t i = 0; i < src.size(); ++i) {
    Transform* t = src[i].get();
    if (!t) continue;
    present[i] = true;
    poses[i] = {t->localPosition(), t->localRotation(), t->localScale()};
    Transform* parent = t->parent();
    if (!parent) continue;
    auto [it, added] = chainIndex.emplace(parent, static_cast<int>(chains.size()));
    if (added) {
      std::vector<TransformPose> chain;
      for (Transform* p = parent; p; p = p->parent()) chain.push_back({p->localPosition(), p->localRotation(), p->localScale()});
      chains.push_back(std::move(chain));
    }
    chainOf[i] = it->second;
  }
}

void TransformJobData::WriteBack() const {
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!present[i]) continue;
    Transform* t = targets[i].get();
    if (!t) continue;
    t->SetLocalPosition(poses[i].localPosition);
    t->SetLocalRotation(poses[i].localRotation);
    t->SetLocalScale(poses[i].localScale);
  }
}

}  // namespace detail
}  // namespace engine
