#include "engine/jobs/JobSystem.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace detail {

struct JobState {
  std::atomic<int> refs{1};
  JobSystem::Work work;
  std::function<void(int, int)> body;  // jobs given as a std::function
  std::function<void()> single;        // a background job
  int count = 0;
  int batchSize = 1;
  int batches = 0;
  std::atomic<int> nextBatch{0};
  std::atomic<int> doneBatches{0};
  std::mutex mutex;
  std::condition_variable finished;
  // Threads waiting on `finished`: the last batch takes the mutex to wake them only when there
  // are some (a job run at once on the calling thread never has any).
  std::atomic<int> waiters{0};
  std::exception_ptr error;  // first failure, guarded by mutex
  std::atomic<bool> failed{false};  // error is set
  bool completed = false;    // Complete() has run (main thread only)
  JobState* nextFree = nullptr;

  // Sequentially consistent, with the count of waiters: a waiter counts itself before it looks,
  // and the last batch counts itself done before it looks for waiters, so one of them sees the other.
  bool AllDone() const { return doneBatches.load(std::memory_order_seq_cst) >= batches; }

  // Takes and runs batches until none is left to take.
  void RunAvailable() {
    for (;;) {
      int b = nextBatch.fetch_add(1, std::memory_order_relaxed);
      if (b >= batches) return;
      int begin = b * batchSize;
      int end = std::min(count, begin + batchSize);
      try {
        if (work.run) work.run(work.context, begin, end);
        else if (body) body(begin, end);
        else single();
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!error) error = std::current_exception();
        failed.store(true, std::memory_order_relaxed);
      }
      if (doneBatches.fetch_add(1, std::memory_order_seq_cst) + 1 == batches &&
          waiters.load(std::memory_order_seq_cst) > 0) {
        std::lock_guard<std::mutex> lock(mutex);
        finished.notify_all();
      }
    }
  }

  void Wait() {
    RunAvailable();
    if (AllDone()) return;
    std::unique_lock<std::mutex> lock(mutex);
    waiters.fetch_add(1, std::memory_order_seq_cst);
    finished.wait(lock, [this] { return AllDone(); });
    waiters.fetch_sub(1, std::memory_order_relaxed);
  }
};

}  // namespace detail

namespace {

using detail::JobState;

// Finished job records wait here for their next job; they are never freed.
struct Recycler {
  std::mutex mutex;
  JobState* free = nullptr;
};
Recycler& TheRecycler() {
  static Recycler* recycler = new Recycler;
  return *recycler;
}

JobState* AcquireState() {
  auto& r = TheRecycler();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    if (JobState* s = r.free) {
      r.free = s->nextFree;
      s->nextFree = nullptr;
      return s;
    }
  }
  return new JobState;
}

void AddRef(JobState* s) { s->refs.fetch_add(1, std::memory_order_relaxed); }

void Release(JobState* s) {
  if (s->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  const JobSystem::Work work = s->work;
  s->work = {};
  s->body = nullptr;
  s->single = nullptr;
  s->error = nullptr;
  s->failed.store(false, std::memory_order_relaxed);
  if (work.release) work.release(work.context);
  s->refs.store(1, std::memory_order_relaxed);
  auto& r = TheRecycler();
  std::lock_guard<std::mutex> lock(r.mutex);
  s->nextFree = r.free;
  r.free = s;
}

// How long an idle worker keeps looking for work before it sleeps: the jobs of one frame come
// in quick succession, and a worker still awake takes the next without being woken.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(40);

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

class Pool {
 public:
  explicit Pool(int workers) {
    queue_.resize(64);
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    stopping_.store(true, std::memory_order_relaxed);
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  int size() const { return static_cast<int>(threads_.size()); }

  // Offers the job to `copies` workers; only those asleep are woken.
  void Push(JobState* job, int copies) {
    int wake = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (int i = 0; i < copies; ++i) {
        AddRef(job);
        PushLocked(job);
      }
      queued_.fetch_add(copies, std::memory_order_release);
      wake = std::min(copies, sleeping_);
    }
    for (int i = 0; i < wake; ++i) wake_.notify_one();
  }

 private:
  void PushLocked(JobState* job) {
    if (size_ == queue_.size()) {
      // Grows only when more jobs are queued than ever before.
      std::vector<JobState*> bigger(queue_.size() * 2);
      for (size_t i = 0; i < size_; ++i) bigger[i] = queue_[(head_ + i) % queue_.size()];
      queue_ = std::move(bigger);
      head_ = 0;
    }
    queue_[(head_ + size_) % queue_.size()] = job;
    ++size_;
  }
  JobState* PopLocked() {
    if (size_ == 0) return nullptr;
    JobState* job = queue_[head_];
    head_ = (head_ + 1) % queue_.size();
    --size_;
    queued_.fetch_sub(1, std::memory_order_relaxed);
    return job;
  }

  JobState* Next() {
    const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    for (int spins = 0;; ++spins) {
      if (queued_.load(std::memory_order_acquire) > 0 || stopping_.load(std::memory_order_relaxed)) break;
      if ((spins & 63) == 63 && std::chrono::steady_clock::now() >= until) break;
      CpuRelax();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // A stopping pool still drains its queue, so no scheduled job is dropped.
    while (size_ == 0 && !stop_) {
      ++sleeping_;
      wake_.wait(lock);
      --sleeping_;
    }
    return PopLocked();
  }

  void Work() {
    while (JobState* job = Next()) {
      job->RunAvailable();
      Release(job);
    }
  }

  std::vector<std::thread> threads_;
  std::vector<JobState*> queue_;  // a ring: size_ entries from head_
  size_t head_ = 0;
  size_t size_ = 0;
  std::atomic<int> queued_{0};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  int sleeping_ = 0;
  bool stop_ = false;
};

struct PoolHolder {
  int workers = JobSystem::DefaultWorkerCount();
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

JobHandle Start(JobState* job, int count, int batchSize, int inlineBelow) {
  job->count = std::max(count, 0);
  job->batchSize = std::max(batchSize, 1);
  job->batches = (job->count + job->batchSize - 1) / job->batchSize;
  job->nextBatch.store(0, std::memory_order_relaxed);
  job->doneBatches.store(0, std::memory_order_relaxed);
  job->completed = false;
  if (job->batches > 0) {
    Pool* pool = job->count < inlineBelow ? nullptr : ThePool();
    if (pool) pool->Push(job, std::min(job->batches, pool->size()));
    else job->RunAvailable();
  }
  return JobHandle(job);
}

}  // namespace

JobHandle::JobHandle(const JobHandle& other) : state_(other.state_) {
  if (state_) AddRef(state_);
}

JobHandle::~JobHandle() {
  if (state_) Release(state_);
}

bool JobHandle::IsCompleted() const { return !state_ || state_->AllDone(); }

void JobHandle::Complete() {
  if (!state_ || state_->completed) return;
  state_->Wait();
  state_->completed = true;
  if (auto done = std::exchange(state_->work.complete, nullptr)) done(state_->work.context);
  // Every batch is done, so a failure is set by now (the count of done batches publishes it).
  if (!state_->failed.load(std::memory_order_relaxed)) return;
  std::exception_ptr error;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    error = std::exchange(state_->error, nullptr);
  }
  if (error) std::rethrow_exception(error);
}

int JobSystem::DefaultWorkerCount() {
  if (const char* env = std::getenv("BROOM_JOBS"); env && *env) {
    int n = -1;
    auto r = std::from_chars(env, env + std::strlen(env), n);
    if (r.ec == std::errc() && *r.ptr == '\0' && n >= 0 && n <= 256) return n;
    Debug::LogWarning(std::string("BROOM_JOBS=\"") + env + "\" is not a worker count (0 to 256); using the default");
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  int cores = 0;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(cores - 1, 0);
}

int JobSystem::WorkerCount() { return Holder().workers; }

void JobSystem::SetWorkerCount(int workers) {
  auto& h = Holder();
  h.pool.reset();  // joins after draining what was queued
  h.workers = std::max(workers, 0);
}

JobHandle JobSystem::ScheduleParallelFor(int count, int batchSize, std::function<void(int, int)> body) {
  JobState* job = AcquireState();
  job->body = std::move(body);
  return Start(job, count, batchSize, 0);
}

JobHandle JobSystem::ScheduleBackground(std::function<void()> work) {
  JobState* job = AcquireState();
  job->single = std::move(work);
  return Start(job, 1, 1, 0);
}

JobHandle JobSystem::Schedule(int count, int batchSize, int inlineBelow, const Work& work) {
  JobState* job = AcquireState();
  job->work = work;
  return Start(job, count, batchSize, inlineBelow);
}

}  // namespace engine
