#include "engine/jobs/TransformAccess.h"

#include <algorithm>
#include <array>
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
// A whole pose as five words, without a branch per component.
bool SameBits(const TransformPose& a, const TransformPose& b) {
  static_assert(sizeof(TransformPose) == 5 * sizeof(uint64_t), "a pose is ten floats");
  const auto x = std::bit_cast<std::array<uint64_t, 5>>(a);
  const auto y = std::bit_cast<std::array<uint64_t, 5>>(b);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3]) | (x[4] ^ y[4])) == 0;
}

Vector3 SafeDivide(Vector3 v, Vector3 s) {
  auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

Vector3 TransformAccess::ChainPosition() const {
  // Transform::TransformPoint applied from the nearest parent up.
  Vector3 p = pose_->localPosition;
  for (const auto& parent : *parents_) p = parent.localPosition + parent.localRotation * Vector3::Scale(parent.localScale, p);
  return p;
}

void TransformAccess::SetChainPosition(Vector3 p) {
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

void TransformJobData::Capture(const TransformAccessArray& array, std::span<const int> only, bool listedOnly) {
  const auto& src = array.transforms();
  const size_t count = src.size();
  const size_t n = listedOnly ? only.size() : count;
  listed = listedOnly;
  if (listedOnly) {
    // Room for the whole array at once: a list that grows from frame to frame then never
    // allocates again.
    if (poses.capacity() < count) {
      poses.reserve(count);
      chainOf.reserve(count);
      present.reserve(count);
      indexes.reserve(count);
    }
    indexes.assign(only.begin(), only.end());
  }
  // A handle already held for the same transform is kept as it is (copying one is two atomic
  // counts); a listed capture updates only the handles it lists.
  if (targets.size() != count) targets.resize(count);
  // Every present transform's pose is written below; the others are never read.
  poses.resize(n);
  chainOf.assign(n, -1);
  present.assign(n, 0);
  chainIndex.clear();
  chainCount = 0;
  const Transform* lastParent = nullptr;
  int lastChain = -1;
  for (size_t k = 0; k < n; ++k) {
    size_t i = k;
    if (listedOnly) {
      const int at = only[k];
      if (at < 0 || static_cast<size_t>(at) >= count) continue;
      i = static_cast<size_t>(at);
    }
    targets[i] = src[i];
    Transform* t = src[i].get();
    if (!t) continue;
    present[k] = 1;
    poses[k] = {t->localPosition(), t->localRotation(), t->localScale()};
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
    chainOf[k] = lastChain;
  }
}

void TransformJobData::WriteBack() const {
  const size_t n = poses.size();
  for (size_t k = 0; k < n; ++k) {
    if (!present[k]) continue;
    Transform* t = targets[listed ? static_cast<size_t>(indexes[k]) : k].get();
    if (!t) continue;
    // Only what the job changed: a parked or resting object stays clean, and so do its
    // collider's cached shape and everything below it. Compared bit for bit, so that a
    // sign of zero the job wrote still lands; the whole pose first, as most are all changed
    // or all not.
    const TransformPose& pose = poses[k];
    const TransformPose now{t->localPosition(), t->localRotation(), t->localScale()};
    if (SameBits(now, pose)) continue;
    if (!SameBits(now.localPosition, pose.localPosition)) t->SetLocalPosition(pose.localPosition);
    if (!SameBits(now.localRotation, pose.localRotation)) t->SetLocalRotation(pose.localRotation);
    if (!SameBits(now.localScale, pose.localScale)) t->SetLocalScale(pose.localScale);
  }
}

}  // namespace detail
}  // namespace engine
