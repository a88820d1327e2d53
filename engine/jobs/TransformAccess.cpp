#include "engine/jobs/TransformAccess.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>

namespace engine {

namespace {
// Bit for bit, component by component (a call to memcmp for 12 or 16 bytes cost more than
// the compare).
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
bool SameBits(Quaternion a, Quaternion b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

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

namespace {
struct DataPool {
  std::mutex mutex;
  std::vector<TransformJobData*> free;
  size_t made = 0;
};
// Records made before one that served another array is taken over: each array a stage
// schedules every frame then keeps its own.
constexpr size_t kMostRecords = 32;
// Never destroyed: a job may be let go of at exit.
DataPool& ThePool() {
  static DataPool* pool = new DataPool;
  return *pool;
}
}  // namespace

TransformJobData* TransformJobData::Acquire(const TransformAccessArray& array) {
  auto& pool = ThePool();
  TransformJobData* data = nullptr;
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto it = std::find_if(pool.free.rbegin(), pool.free.rend(),
                           [&](const TransformJobData* d) { return d->lastArray == &array; });
    if (it != pool.free.rend() || (!pool.free.empty() && pool.made >= kMostRecords)) {
      auto at = it == pool.free.rend() ? pool.free.end() - 1 : std::next(it).base();
      data = *at;
      pool.free.erase(at);
    } else {
      ++pool.made;
    }
  }
  if (!data) data = new TransformJobData;
  data->lastArray = &array;
  return data;
}

void TransformJobData::Release(void* context) {
  auto* data = static_cast<TransformJobData*>(context);
  if (data->destroyJob) data->destroyJob(data->job);
  data->job = nullptr;
  data->destroyJob = nullptr;
  // The handles stay for the next job over the same array (a handle holds an object's small
  // life record, not the object).
  auto& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.free.push_back(data);
}

void TransformJobData::Capture(const TransformAccessArray& array) {
  const auto& src = array.transforms();
  const size_t n = src.size();
  targets.resize(n);
  for (size_t i = 0; i < n; ++i) targets[i] = src[i];
  poses.assign(n, TransformPose{});
  chainOf.assign(n, -1);
  present.assign(n, 0);
  chainIndex.clear();
  chainCount = 0;
  const Transform* lastParent = nullptr;
  int lastChain = -1;
  for (size_t i = 0; i < n; ++i) {
    Transform* t = src[i].get();
    if (!t) continue;
    present[i] = 1;
    poses[i] = {t->localPosition(), t->localRotation(), t->localScale()};
    Transform* parent = t->parent();
    if (!parent) continue;
    // Siblings mostly come one after the other: the last parent is looked at first.
    if (parent != lastParent) {
      auto at = std::lower_bound(chainIndex.begin(), chainIndex.end(), parent,
                                 [](const std::pair<const Transform*, int>& e, const Transform* p) { return e.first < p; });
      if (at == chainIndex.end() || at->first != parent) {
        if (chainCount == chains.size()) chains.emplace_back();
        auto& chain = chains[chainCount];
        chain.clear();
        for (Transform* p = parent; p; p = p->parent()) chain.push_back({p->localPosition(), p->localRotation(), p->localScale()});
        at = chainIndex.insert(at, {parent, static_cast<int>(chainCount++)});
      }
      lastParent = parent;
      lastChain = at->second;
    }
    chainOf[i] = lastChain;
  }
}

void TransformJobData::WriteBack() const {
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!present[i]) continue;
    Transform* t = targets[i].get();
    if (!t) continue;
    // Only what the job changed: a parked or resting object stays clean, and so do its
    // collider's cached shape and everything below it. Compared bit for bit, so that a
    // sign of zero the job wrote still lands.
    const TransformPose& pose = poses[i];
    if (!SameBits(t->localPosition(), pose.localPosition)) t->SetLocalPosition(pose.localPosition);
    if (!SameBits(t->localRotation(), pose.localRotation)) t->SetLocalRotation(pose.localRotation);
    if (!SameBits(t->localScale(), pose.localScale)) t->SetLocalScale(pose.localScale);
  }
}

}  // namespace detail
}  // namespace engine
