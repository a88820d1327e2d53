#pragma once
// Work that runs off the main thread: parallel-for jobs split into batches, and single
// background jobs. Both hand back a JobHandle with a completion query and a wait.
//
// Partitioning is fixed: [0, count) is cut into batches of batchSize in index order, and a
// batch always covers the same indexes whichever thread runs it. Jobs whose indexes do not
// depend on each other therefore give the same results on any number of workers. With 0
// workers (SetWorkerCount(0)) every job runs at once on the thread that schedules it, batch
// after batch: the sequential path. A job too small to pay for handing it over (fewer items
// than its kind's threshold) takes the sequential path too.
//
// Complete() may be called from the main thread only. It first runs, on the calling thread,
// the batches no worker has taken yet (so it never waits on an idle queue), then waits for
// the rest, then runs the job's completion work (see TransformAccess.h). A failure thrown by
// a batch is rethrown by Complete().
//
// Job records are kept and reused, so a steady stream of jobs allocates nothing once warm.
#include <functional>

namespace engine {

namespace detail {
struct JobState;
}

class JobHandle {
 public:
  JobHandle() = default;
  JobHandle(const JobHandle& other);
  JobHandle(JobHandle&& other) noexcept : state_(other.state_) { other.state_ = nullptr; }
  JobHandle& operator=(JobHandle other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~JobHandle();

  // False for a default handle.
  bool IsValid() const { return state_ != nullptr; }
  // True once every batch has run (and for a default handle).
  bool IsCompleted() const;
  // Waits until the job has run; calling it again, or on a default handle, does nothing.
  void Complete();

  // Engine internals: takes over one reference to the state.
  explicit JobHandle(detail::JobState* state) : state_(state) {}

 private:
  detail::JobState* state_ = nullptr;
};

class JobSystem {
 public:
  // Worker threads of the pool.
  static int WorkerCount();
  // Replaces the pool. Jobs already scheduled still run. 0 selects the sequential path.
  static void SetWorkerCount(int workers);
  // What a process starts with: BROOM_JOBS from the environment when it holds a count (0 =
  // inline), else one fewer than the cores this process may run on (its CPU affinity).
  static int DefaultWorkerCount();

  // Runs body(begin, end) for every batch of [0, count).
  static JobHandle ScheduleParallelFor(int count, int batchSize, std::function<void(int begin, int end)> body);
  // Runs work once on a worker thread.
  static JobHandle ScheduleBackground(std::function<void()> work);

  // Engine internals: a job given as plain functions over a context the caller owns.
  // `complete` runs in Complete() on the calling thread; `release` runs once the job is
  // finished with (completed or not), on whichever thread drops it last. A job of fewer
  // than `inlineBelow` items runs at once on the calling thread.
  struct Work {
    void (*run)(void* context, int begin, int end) = nullptr;
    void (*complete)(void* context) = nullptr;
    void (*release)(void* context) = nullptr;
    void* context = nullptr;
  };
  static JobHandle Schedule(int count, int batchSize, int inlineBelow, const Work& work);
};

}  // namespace engine
