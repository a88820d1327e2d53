#pragma once
// Parallel jobs over transforms. A job is a plain record with
//
//   void Execute(int index, engine::TransformAccess& transform) const;
//
// run once per transform of a TransformAccessArray (or of a listed part of it: index is always
// the transform's index in the array). When the job is scheduled the poses of
// the transforms (and of their parents) are copied; the job works on those copies on the
// worker threads, and Complete() writes the results back to the transforms that still exist.
// The main thread may therefore go on reading and moving other objects while the job runs,
// and a transform destroyed in the meantime is simply skipped. The job's own fields are
// copied too; buffers it points at must stay alive and unchanged until Complete().
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/jobs/JobSystem.h"

namespace engine {

struct TransformPose {
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale{1, 1, 1};
  bool operator==(const TransformPose&) const = default;
};

// One transform as a job sees it: its local pose and, read-only, its parents' poses.
class TransformAccess {
 public:
  TransformAccess(TransformPose* pose, const std::vector<TransformPose>* parents) : pose_(pose), parents_(parents) {}

  Vector3 localPosition() const { return pose_->localPosition; }
  void SetLocalPosition(Vector3 p) { pose_->localPosition = p; }
  Quaternion localRotation() const { return pose_->localRotation; }
  void SetLocalRotation(Quaternion q) { pose_->localRotation = q; }
  Vector3 localScale() const { return pose_->localScale; }
  void SetLocalScale(Vector3 s) { pose_->localScale = s; }

  // World values, as Transform computes them. A root's are its local ones, worked out by the
  // same operations (an identity parent rotation times its own), without the walk.
  Vector3 position() const { return parents_->empty() ? pose_->localPosition : ChainPosition(); }
  void SetPosition(Vector3 p) {
    if (parents_->empty()) pose_->localPosition = p;
    else SetChainPosition(p);
  }
  Quaternion rotation() const {
    return parents_->empty() ? Quaternion{} * pose_->localRotation : ParentRotation() * pose_->localRotation;
  }
  void SetRotation(Quaternion q);

 private:
  Quaternion ParentRotation() const;
  Vector3 ChainPosition() const;
  void SetChainPosition(Vector3 p);
  TransformPose* pose_;
  const std::vector<TransformPose>* parents_;  // nearest parent first
};

class TransformAccessArray {
 public:
  TransformAccessArray() = default;
  explicit TransformAccessArray(const std::vector<Transform*>& transforms);

  bool isCreated() const { return created_; }
  int length() const { return static_cast<int>(transforms_.size()); }
  // The transform at index, or nullptr once it is gone.
  Transform* operator[](int index) const;
  void Add(Transform* t);
  void Dispose();

  // Engine internals.
  const std::vector<Ref<Transform>>& transforms() const { return transforms_; }

 private:
  std::vector<Ref<Transform>> transforms_;
  bool created_ = false;
};

namespace detail {

// The copies a transform job works on. Kept in a pool and reused with their capacity; a
// record goes back to the array it last served, whose handles it still holds, so that a job
// scheduled every frame over the same transforms copies no handle (each copy of a new one is
// two atomic counts).
struct TransformJobData {
  std::vector<Ref<Transform>> targets;  // by index in the array
  const TransformAccessArray* lastArray = nullptr;
  // The array indexes the job runs over, when it runs over a listed part of the array only;
  // poses, chainOf and present are by position in this list then.
  std::vector<int> indexes;
  bool listed = false;
  std::vector<TransformPose> poses;
  std::vector<int> chainOf;  // per transform: index into chains, -1 for a root
  std::vector<std::vector<TransformPose>> chains;  // the first chainCount are in use
  size_t chainCount = 0;
  std::vector<std::pair<const Transform*, int>> chainIndex;  // parent -> chain, by parent
  std::vector<unsigned char> present;

  // The job's record, copied in (small records in place, larger ones on the heap).
  static constexpr size_t kJobStorage = 256;
  alignas(std::max_align_t) unsigned char jobStorage[kJobStorage];
  void* job = nullptr;
  void (*destroyJob)(void* job) = nullptr;

  // Every transform of the array, or only those at the listed indexes (`only` non-null).
  void Capture(const TransformAccessArray& array, std::span<const int> only, bool listedOnly);
  void WriteBack() const;
  TransformAccess Access(int i) {
    static const std::vector<TransformPose> kNoParents;
    const int chain = chainOf[static_cast<size_t>(i)];
    const auto* parents = chain >= 0 ? &chains[static_cast<size_t>(chain)] : &kNoParents;
    return TransformAccess(&poses[static_cast<size_t>(i)], parents);
  }

  template <class Job>
  void SetJob(const Job& record) {
    if constexpr (sizeof(Job) <= kJobStorage && alignof(Job) <= alignof(std::max_align_t)) {
      job = new (jobStorage) Job(record);
      destroyJob = [](void* j) { static_cast<Job*>(j)->~Job(); };
    } else {
      job = new Job(record);
      destroyJob = [](void* j) { delete static_cast<Job*>(j); };
    }
  }
  template <class Job>
  static void Run(void* context, int begin, int end) {
    auto* data = static_cast<TransformJobData*>(context);
    const Job& record = *static_cast<const Job*>(data->job);
    const int* index = data->listed ? data->indexes.data() : nullptr;
    for (int i = begin; i < end; ++i) {
      if (!data->present[static_cast<size_t>(i)]) continue;
      TransformAccess access = data->Access(i);
      record.Execute(index ? index[i] : i, access);
    }
  }

  // From the pool (main thread), the one that last served `array` when there is one, and back
  // to it (any thread) once the job is finished with.
  static TransformJobData* Acquire(const TransformAccessArray& array);
  static void Release(void* context);
  static void WriteBack(void* context) { static_cast<TransformJobData*>(context)->WriteBack(); }
};

// Transform jobs of fewer items than this run at once on the calling thread: handing a job
// to a worker and taking it back costs about what this many items take to run (see the
// transform job benchmark in bench/bench_engine.cpp).
inline constexpr int kTransformJobInlineBelow = 256;

}  // namespace detail

namespace detail {
template <class Job>
JobHandle ScheduleTransformJob(const Job& job, const TransformAccessArray& transforms, std::span<const int> only,
                               bool listedOnly, int batchSize) {
  TransformJobData* data = TransformJobData::Acquire(transforms);
  data->Capture(transforms, only, listedOnly);
  data->SetJob(job);
  JobSystem::Work work;
  work.run = &detail::TransformJobData::Run<Job>;
  work.complete = &detail::TransformJobData::WriteBack;
  work.release = &detail::TransformJobData::Release;
  work.context = data;
  return JobSystem::Schedule(static_cast<int>(data->poses.size()), batchSize, kTransformJobInlineBelow, work);
}
}  // namespace detail

// Schedules job.Execute over every transform of the array, batchSize transforms per batch.
template <class Job>
JobHandle ScheduleTransformJob(const Job& job, const TransformAccessArray& transforms, int batchSize = 32) {
  return detail::ScheduleTransformJob(job, transforms, {}, false, batchSize);
}

// The same over the transforms at the listed array indexes only, in the list's order (each
// index at most once; one outside the array is skipped like a destroyed transform). The
// others are neither copied nor written back: a pool whose idle objects' step would leave
// them as they are lists the busy ones. The list is read while scheduling only.
template <class Job>
JobHandle ScheduleTransformJob(const Job& job, const TransformAccessArray& transforms, std::span<const int> indexes,
                               int batchSize = 32) {
  return detail::ScheduleTransformJob(job, transforms, indexes, true, batchSize);
}

}  // namespace engine
