#pragma once
// Parallel jobs over transforms. A job is a plain record with
//
//   void Execute(int index, engine::TransformAccess& transform) const;
//
// run once per transform of a TransformAccessArray. When the job is scheduled the poses of
// the transforms (and of their parents) are copied; the job works on those copies on the
// worker threads, and Complete() writes the results back to the transforms that still exist.
// The main thread may therefore go on reading and moving other objects while the job runs,
// and a transform destroyed in the meantime is simply skipped. The job's own fields are
// copied too; buffers it points at must stay alive and unchanged until Complete().
#include <memory>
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

  // World values, as Transform computes them.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);

 private:
  Quaternion ParentRotation() const;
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

// The copies a transform job works on.
struct TransformJobData {
  std::vector<Ref<Transform>> targets;
  std::vector<TransformPose> poses;
  std::vector<int> chainOf;  // per transform: index into chains, -1 for a root
  std::vector<std::vector<TransformPose>> chains;
  std::vector<bool> present;

  void Capture(const TransformAccessArray& array);
  void WriteBack() const;
  TransformAccess Access(int i) {
    static const std::vector<TransformPose> kNoParents;
    const auto* parents = chainOf[static_cast<size_t>(i)] >= 0 ? &chains[static_cast<size_t>(chainOf[static_cast<size_t>(i)])] : &kNoParents;
    return TransformAccess(&poses[static_cast<size_t>(i)], parents);
  }
};

}  // namespace detail

// Schedules job.Execute over every transform of the array, batchSize transforms per batch.
template <class Job>
JobHandle ScheduleTransformJob(const Job& job, const TransformAccessArray& transforms, int batchSize = 32) {
  auto data = std::make_shared<detail::TransformJobData>();
  data->Capture(transforms);
  const int n = static_cast<int>(data->poses.size());
  return JobSystem::ScheduleParallelFor(
      n, batchSize,
      [data, job](int begin, int end) {
        for (int i = begin; i < end; ++i) {
          if (!data->present[static_cast<size_t>(i)]) continue;
          TransformAccess access = data->Access(i);
          job.Execute(i, access);
        }
      },
      [data] { data->WriteBack(); });
}

}  // namespace engine
