#pragma once
// Runs the job system with `workers` threads for a scope, and gives the pool back its size after.
#include "engine/jobs/JobSystem.h"

namespace testing_support {

struct WorkerCountScope {
  int saved = engine::JobSystem::WorkerCount();
  explicit WorkerCountScope(int workers) { engine::JobSystem::SetWorkerCount(workers); }
  ~WorkerCountScope() { engine::JobSystem::SetWorkerCount(saved); }
  WorkerCountScope(const WorkerCountScope&) = delete;
  WorkerCountScope& operator=(const WorkerCountScope&) = delete;
};

}  // namespace testing_support
