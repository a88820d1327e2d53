#include "engine/jobs/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace detail {

struct JobState {
  std::function<void(int, int)> body;
  std::function<void()> onComplete;
  int count = 0;
  int batchSize = 1;
  int batches = 0;
  std::atomic<int> nextBatch{0};
  std::atomic<int> doneBatches{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::exception_ptr error;  // first failure, guarded by mutex
  bool completed = false;    // Complete() has run (main thread only)

  bool AllDone() const { return doneBatches.load(std::memory_order_acquire) >= batches; }

  // Takes and runs batches until none is left to take.
  void RunAvailable() {
    for (;;) {
      int b = nextBatch.fetch_add(1, std::memory_order_relaxed);
      if (b >= batches) return;
      int begin = b * batchSize;
      int end = std::min(count, begin + batchSize);
      try {
        body(begin, end);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!error) error = std::current_exception();
      }
      if (doneBatches.fetch_add(1, std::memory_order_acq_rel) + 1 == batches) {
        std::lock_guard<std::mutex> lock(mutex);
        finished.notify_all();
      }
    }
  }

  void Wait() {
    RunAvailable();
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [this] { return AllDone(); });
  }
};

}  // namespace detail

namespace {

int DefaultWorkers() {
  unsigned hw = std::thread::hardware_concurrency();
  int n = hw > 1 ? static_cast<int>(hw) - 1 : 1;
  return std::clamp(n, 1, 8);
}

class Pool {
 public:
  explicit Pool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  int size() const { return static_cast<int>(threads_.size()); }

  void Push(const std::shared_ptr<detail::JobState>& job, int copies) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (int i = 0; i < copies; ++i) queue_.push_back(job);
    }
    if (copies == 1) wake_.notify_one();
    else wake_.notify_all();
  }

 private:
  void Work() {
    for (;;) {
      std::shared_ptr<detail::JobState> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // A stopping pool still drains its queue, so no scheduled job is dropped.
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job->RunAvailable();
    }
  }

  std::vector<std::thread> threads_;
  std::deque<std::shared_ptr<detail::JobState>> queue_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
};

struct PoolHolder {
  int workers = DefaultWorkers();
  std::unique_ptr<Pool> pool;
};
// Never destroyed: objects torn down at exit may still wait on jobs.
PoolHolder& Holder() {
  static PoolHolder* holder = new PoolHolder;
  return *holder;
}

Pool* ThePool() {
  auto& h = Holder();
  if (h.workers <= 0) return nullptr;
  if (!h.pool) h.pool = std::make_unique<Pool>(h.workers);
  return h.pool.get();
}

JobHandle Schedule(int count, int batchSize, std::function<void(int, int)> body, std::function<void()> onComplete) {
  auto job = std::make_shared<detail::JobState>();
  job->body = std::move(body);
  job->onComplete = std::move(onComplete);
  job->count = std::max(count, 0);
  job->batchSize = std::max(batchSize, 1);
  job->batches = (job->count + job->batchSize - 1) / job->batchSize;
  if (job->batches > 0) {
    if (Pool* pool = ThePool()) pool->Push(job, std::min(job->batches, pool->size()));
    else job->RunAvailable();
  }
  return JobHandle(job);
}

}  // namespace

bool JobHandle::IsCompleted() const { return !state_ || state_->AllDone(); }

void JobHandle::Complete() {
  if (!state_ || state_->completed) return;
  state_->Wait();
  state_->completed = true;
  if (state_->onComplete) {
    auto done = std::move(state_->onComplete);
    state_->onComplete = nullptr;
    done();
  }
  std::exception_ptr error;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    error = std::exchange(state_->error, nullptr);
  }
  if (error) std::rethrow_exception(error);
}

int JobSystem::WorkerCount() { return Holder().workers; }

void JobSystem::SetWorkerCount(int workers) {
  auto& h = Holder();
  h.pool.reset();  // joins after draining what was queued
  h.workers = std::max(workers, 0);
}

JobHandle JobSystem::ScheduleParallelFor(int count, int batchSize, std::function<void(int, int)> body) {
  return Schedule(count, batchSize, std::move(body), nullptr);
}

JobHandle JobSystem::ScheduleParallelFor(int count, int batchSize, std::function<void(int, int)> body,
                                         std::function<void()> onComplete) {
  return Schedule(count, batchSize, std::move(body), std::move(onComplete));
}

JobHandle JobSystem::ScheduleBackground(std::function<void()> work) {
  return Schedule(1, 1, [w = std::move(work)](int, int) { w(); }, nullptr);
}

}  // namespace engine
