#pragma once
// Work that runs off the main thread: parallel-for jobs split into batches, and single
// background jobs. Both hand back a JobHandle with a completion query and a wait.
//
// Partitioning is fixed: [0, count) is cut into batches of batchSize in index order, and a
// batch always covers the same indexes whichever thread runs it. Jobs whose indexes do not
// depend on each other therefore give the same results on any number of workers. With 0
// workers (SetWorkerCount(0)) every job runs at once on the thread that schedules it, batch
// after batch: the sequential path.
//
// Complete() may be called from the main thread only. It first runs, on the calling thread,
// the batches no worker has taken yet (so it never waits on an idle queue), then waits for
// the rest, then runs the job's completion work (see TransformAccess.h). A failure thrown by
// a batch is rethrown by Complete().
#include <functional>
#include <memory>

namespace engine {

namespace detail {
struct JobState;
}

class JobHandle {
 public:
  JobHandle() = default;
  explicit JobHandle(std::shared_ptr<detail::JobState> state) : state_(std::move(state)) {}

  // False for a default handle.
  bool IsValid() const { return state_ != nullptr; }
  // True once every batch has run (and for a default handle).
  bool IsCompleted() const;
  // Waits until the job has run; calling it again, or on a default handle, does nothing.
  void Complete();

 private:
  std::shared_ptr<detail::JobState> state_;
};

class JobSystem {
 public:
  // Worker threads of the pool; by default one fewer than the machine's cores (1 to 8).
  static int WorkerCount();
  // Replaces the pool. Jobs already scheduled still run. 0 selects the sequential path.
  static void SetWorkerCount(int workers);

  // Runs body(begin, end) for every batch of [0, count).
  static JobHandle ScheduleParallelFor(int count, int batchSize, std::function<void(int begin, int end)> body);
  // Runs work once on a worker thread.
  static JobHandle ScheduleBackground(std::function<void()> work);

  // Engine internals: a job with completion work run by Complete() on the calling thread.
  static JobHandle ScheduleParallelFor(int count, int batchSize, std::function<void(int begin, int end)> body,
                                       std::function<void()> onComplete);
};

}  // namespace engine
