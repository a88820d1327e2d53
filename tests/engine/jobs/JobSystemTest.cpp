/*
 * Checks the job system and the transform jobs built on it: which thread runs a job, when its
 * results become visible, and that parallel runs match sequential ones. Scheduling returns a
 * handle, and Complete waits for the job, helps to run it if needed and passes on its failure. A
 * transform job works on poses taken when it is scheduled, and Complete writes them back to the
 * live transforms. WorkerCountScope sets the number of workers for a test; with zero workers a job
 * runs inside the schedule call.
 */
#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/jobs/TransformAccess.h"
#include "support/EngineFixture.h"
#include "support/WorkerCountScope.h"

using namespace engine;

namespace {

using testing_support::WorkerCountScope;

TEST(JobSystemTest, ParallelForRunsEveryIndexOnceInFixedBatches) {
  struct Case {
    int count, batch;
  };
  // Zero workers takes the inline path; one and four go through the threads and must cut the range
  // in the same way.
  for (int workers : {0, 1, 4}) {
    WorkerCountScope scope(workers);
    // Covers an empty range, a batch larger than the range, an uneven last batch, an even larger
    // range, and a batch size of 0, which is treated as 1.
    for (Case c : {Case{0, 4}, Case{1, 64}, Case{7, 3}, Case{1000, 64}, Case{65, 0}}) {
      // Atomic because an index that ran twice, perhaps on two threads, is just what this counter
      // has to catch.
      std::vector<std::atomic<int>> hits(static_cast<size_t>(c.count));
      std::vector<std::pair<int, int>> batches(static_cast<size_t>(c.count));
      JobHandle h = JobSystem::ScheduleParallelFor(c.count, c.batch, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
          hits[static_cast<size_t>(i)]++;
          batches[static_cast<size_t>(i)] = {begin, end};
        }
      });
      h.Complete();
      EXPECT_TRUE(h.IsCompleted());
      const int batch = c.batch < 1 ? 1 : c.batch;
      for (int i = 0; i < c.count; ++i) {
        EXPECT_EQ(hits[static_cast<size_t>(i)], 1) << workers << " workers, index " << i;
        // The start of the batch that index i belongs to. With 7 indexes in batches of 3, index 6
        // starts at 6 and ends at min(7, 9) = 7.
        int begin = i / batch * batch;
        EXPECT_EQ(batches[static_cast<size_t>(i)], std::make_pair(begin, std::min(c.count, begin + batch)));
      }
    }
  }
}

TEST(JobSystemTest, SequentialPathRunsAtSchedule) {
  WorkerCountScope scope(0);
  // A plain int is enough: with no workers the job runs on this thread before the schedule call
  // returns.
  int ran = 0;
  JobHandle h = JobSystem::ScheduleBackground([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(h.IsCompleted());
  h.Complete();
  h.Complete();  // twice is harmless
  EXPECT_EQ(ran, 1);
  // A handle without a job counts as completed, and completing it does nothing.
  EXPECT_TRUE(JobHandle().IsCompleted());
  JobHandle().Complete();
}

TEST(JobSystemTest, BackgroundJobReportsCompletionAndCompleteWaits) {
  WorkerCountScope scope(1);
  std::atomic<bool> release{false};
  std::atomic<bool> started{false};
  std::atomic<bool> finished{false};
  // The job reports that it has started and then spins, which keeps the worker occupied until
  // `release` is set. Waiting for `started` rules out that Complete picks this job up itself.
  JobHandle h = JobSystem::ScheduleBackground([&] {
    started = true;
    while (!release) std::this_thread::yield();
    finished = true;
  });
  while (!started) std::this_thread::yield();
  EXPECT_FALSE(h.IsCompleted());

  // The only worker is busy: a second job is run by whoever completes it.
  bool secondRan = false;
  // Plain, not atomic, because Complete runs this job on the calling thread.
  JobHandle second = JobSystem::ScheduleBackground([&] { secondRan = true; });
  second.Complete();
  EXPECT_TRUE(secondRan);
  EXPECT_FALSE(h.IsCompleted());

  // Complete blocks this thread, so another one has to let the job go. The short sleep gives
  // Complete time to begin waiting.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
  });
  h.Complete();
  EXPECT_TRUE(finished);
  EXPECT_TRUE(h.IsCompleted());
  // A thread object that is still joinable when destroyed ends the program, so the join is
  // required.
  releaser.join();
}

TEST(JobSystemTest, FailureInABatchIsRethrownByComplete) {
  for (int workers : {0, 2}) {
    WorkerCountScope scope(workers);
    std::atomic<int> ran{0};
    // A batch size of 1 makes ten batches, and the one starting at 3 fails. The exception is kept
    // until Complete, even when the batches ran inside the schedule call.
    JobHandle h = JobSystem::ScheduleParallelFor(10, 1, [&](int begin, int) {
      ++ran;
      if (begin == 3) throw std::runtime_error("bad record");
    });
    EXPECT_THROW(h.Complete(), std::runtime_error);
    EXPECT_EQ(ran, 10);  // the other batches still ran
    // The failure is delivered once; completing the handle again is quiet.
    EXPECT_NO_THROW(h.Complete());
  }
}

TEST(JobSystemTest, DefaultWorkerCountComesFromTheEnvironmentOrTheAffinity) {
  const char* saved = std::getenv("BROOM_JOBS");
  // Copied into a string because a later setenv may invalidate the pointer getenv returned.
  const std::string savedValue = saved ? saved : "";
  cpu_set_t mask;
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  // Counts the cores this process may use, which can be fewer than the machine has.
  const int cores = CPU_COUNT(&mask);

  struct Case {
    const char* env;  // nullptr: unset
    int expected;     // -1: the affinity's count minus one
  };
  // Whole numbers such as 0, 3 and 12 are taken as they are. An unset, empty, negative, partly
  // numeric or far too large value falls back to the core count minus one.
  for (Case c : {Case{"0", 0}, Case{"3", 3}, Case{"12", 12}, Case{nullptr, -1}, Case{"", -1}, Case{"two", -1},
                 Case{"-1", -1}, Case{"4x", -1}, Case{"999", -1}}) {
    if (c.env) setenv("BROOM_JOBS", c.env, 1);
    else unsetenv("BROOM_JOBS");
    EXPECT_EQ(JobSystem::DefaultWorkerCount(), c.expected >= 0 ? c.expected : cores - 1) << (c.env ? c.env : "unset");
  }
  // The variable would take precedence over the affinity, so it has to be gone for the next check.
  unsetenv("BROOM_JOBS");

  // On one core there is nobody to hand work to: jobs run inline.
  cpu_set_t one;
  CPU_ZERO(&one);
  // Takes the first core out of the allowed set, since a core outside it could be refused.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &mask)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(JobSystem::DefaultWorkerCount(), 0);
  // The affinity outlives the test, so the full mask is put back for those that follow.
  ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
  if (saved) setenv("BROOM_JOBS", savedValue.c_str(), 1);
}

TEST(JobSystemTest, HandlesShareOneJobAndAnyOfThemCompletesIt) {
  WorkerCountScope scope(2);
  // Repeated so that workers and caller meet in different orders.
  for (int round = 0; round < 50; ++round) {
    std::atomic<int> ran{0};
    JobHandle first = JobSystem::ScheduleParallelFor(64, 4, [&](int begin, int end) { ran += end - begin; });
    JobHandle copy = first;
    // Copies refer to the same job, and moving leaves the source handle invalid. Completing
    // through `moved` is therefore visible through `first`.
    JobHandle moved = std::move(copy);
    EXPECT_FALSE(copy.IsValid());
    moved.Complete();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(ran, 64);
    first.Complete();
    // One let go of without Complete: its batches still run, and its record is reused.
    std::atomic<int> dropped{0};
    { JobSystem::ScheduleParallelFor(8, 1, [&](int, int) { ++dropped; }); }
    // Scheduled while batches of the dropped job may still be pending, so its record must not be
    // reused too early. The wait after it also keeps `dropped` alive until the last batch has
    // written to it.
    JobSystem::ScheduleParallelFor(1, 1, [](int, int) {}).Complete();
    while (dropped < 8) std::this_thread::yield();
  }
}

class TransformJobTest : public testing_support::EngineFixture {};

TEST_F(TransformJobTest, SmallJobsRunAtOnceOnTheCallingThread) {
  WorkerCountScope scope(4);
  // Jobs run through a const Execute, so results leave by way of pointers that must stay valid
  // until the job is complete.
  struct Where {
    std::vector<std::thread::id>* ids;
    void Execute(int index, TransformAccess& t) const {
      (*ids)[static_cast<size_t>(index)] = std::this_thread::get_id();
      t.SetLocalPosition({1, 2, 3});
    }
  };
  std::vector<Transform*> ts;
  for (int i = 0; i < 20; ++i) ts.push_back(GameObject::Create("t")->transform());
  TransformAccessArray array(ts);
  std::vector<std::thread::id> ids(ts.size());
  // Even with four workers and a batch size of 1, twenty transforms are few enough to run here at
  // once.
  JobHandle h = ScheduleTransformJob(Where{&ids}, array, 1);
  EXPECT_TRUE(h.IsCompleted()) << "ran while being scheduled";
  for (auto id : ids) EXPECT_EQ(id, std::this_thread::get_id());
  // Running early does not change when results land: the job wrote to its own poses, and the
  // transforms change at Complete.
  EXPECT_EQ(ts[0]->localPosition(), Vector3{}) << "the results still wait for Complete";
  h.Complete();
  EXPECT_EQ(ts[0]->localPosition(), (Vector3{1, 2, 3}));
}

// Moves every transform along a curve that depends on its index and world pose.
struct DriftJob {
  // The noise is borrowed and read by array index, so it needs an entry for each transform and
  // must outlive the job.
  float deltaTime;
  Vector3 camera;
  const std::vector<Vector3>* noise;
  void Execute(int index, TransformAccess& t) const {
    Vector3 p = t.localPosition() + ((*noise)[static_cast<size_t>(index)] + Vector3{0.3f, -0.1f, 0.7f}) * deltaTime;
    // The local position is still the old one here, so a quarter of it is kept and three quarters
    // of the new point are taken.
    t.SetLocalPosition(Vector3::Lerp(p, t.localPosition(), 0.25f));
    // The world position read here already includes the move just written, so the order of these
    // steps affects the result.
    t.SetRotation(Quaternion::LookRotation(t.position() - camera, Vector3::up()));
    // The factor applies to the scale left by the previous frame, so a difference between two runs
    // would carry on into later frames.
    t.SetLocalScale(t.localScale() * (1.0f + std::sin(static_cast<float>(index)) * 0.01f));
  }
};

// `listed`: the job runs over the odd indexes only.
std::vector<TransformPose> RunDrift(int workers, int frames, bool listed = false) {
  WorkerCountScope scope(workers);
  // Empties the world so that each run builds the same scene from nothing.
  Engine::Reset();
  GameObject* root = GameObject::Create("Root");
  // Rotated and unevenly scaled parents make the world poses depend on the whole chain and not
  // just on an offset.
  root->transform()->SetPosition({10, 2, -5});
  root->transform()->SetEulerAngles({0, 30, 10});
  root->transform()->SetLocalScale({2, 1, 0.5f});
  GameObject* mid = GameObject::Create("Mid", root->transform());
  mid->transform()->SetLocalPosition({1, 1, 1});
  mid->transform()->SetLocalEulerAngles({15, 0, 0});
  std::vector<Transform*> ts;
  std::vector<Vector3> noise;
  for (int i = 0; i < 500; ++i) {
    // Odd indexes hang under Mid and even ones under Root, so the listed job covers exactly Mid's
    // children among these objects.
    GameObject* q = GameObject::Create("Q", (i % 2) ? mid->transform() : root->transform());
    q->transform()->SetLocalPosition({static_cast<float>(i % 17), static_cast<float>(i % 5), static_cast<float>(i % 23)});
    ts.push_back(q->transform());
    noise.push_back({std::sin(i * 1.7f), std::cos(i * 0.3f), std::sin(i * 0.11f)});
  }
  TransformAccessArray array(ts);
  std::vector<int> odd;
  for (int i = 1; i < array.length(); i += 2) odd.push_back(i);
  for (int f = 0; f < frames; ++f) {
    const DriftJob job{1.0f / 72.0f, {0, 5, -20}, &noise};
    JobHandle h = listed ? ScheduleTransformJob(job, array, odd, 16) : ScheduleTransformJob(job, array, 16);
    // Completed before the next round, so each frame starts from the transforms the last one
    // wrote.
    h.Complete();
  }
  std::vector<TransformPose> out;
  // The poses are copied out by value because the reset below removes the objects behind these
  // pointers.
  for (Transform* t : ts) out.push_back({t->localPosition(), t->localRotation(), t->localScale()});
  Engine::Reset();
  return out;
}

TEST_F(TransformJobTest, ParallelAndSequentialPathsGiveIdenticalTransforms) {
  auto sequential = RunDrift(0, 20);
  auto parallel = RunDrift(4, 20);
  ASSERT_EQ(sequential.size(), parallel.size());
  for (size_t i = 0; i < sequential.size(); ++i) {
    // Bit-for-bit: the same operations on the same inputs, whichever thread ran them.
    EXPECT_EQ(sequential[i], parallel[i]) << "transform " << i;
  }
}

TEST_F(TransformJobTest, AListedJobGivesItsTransformsWhatTheWholeJobGivesAndLeavesTheOthers) {
  const auto whole = RunDrift(0, 20);
  // Zero frames give the starting poses, which the unlisted transforms are expected to keep.
  const auto untouched = RunDrift(0, 0);
  for (int workers : {0, 4}) {
    SCOPED_TRACE(workers);
    // The comparison with the whole job holds because no transform in the array is a parent of
    // another, so leaving out the even ones can't change the odd ones.
    const auto listed = RunDrift(workers, 20, true);
    ASSERT_EQ(listed.size(), whole.size());
    for (size_t i = 0; i < listed.size(); ++i)
      EXPECT_EQ(listed[i], (i % 2) ? whole[i] : untouched[i]) << "transform " << i;
  }
}

TEST_F(TransformJobTest, AListedJobRunsItsIndexesInOrderAndSkipsGoneAndOutsideOnes) {
  // Without workers the indexes run one after another on this thread, so the order is fixed and
  // the vector needs no lock.
  WorkerCountScope scope(0);
  std::vector<GameObject*> gos;
  std::vector<Transform*> ts;
  for (int i = 0; i < 6; ++i) {
    gos.push_back(GameObject::Create("T"));
    ts.push_back(gos.back()->transform());
    (void)ts.back()->position();  // clean before the job
  }
  TransformAccessArray array(ts);
  // The array keeps its length: index 4 becomes a gap, and 5 still means the last transform.
  Object::DestroyImmediate(gos[4]);
  struct Mark {
    std::vector<int>* order;
    void Execute(int index, TransformAccess& t) const {
      order->push_back(index);
      t.SetLocalPosition({static_cast<float>(index), 0, 0});
    }
  };
  std::vector<unsigned> versions;
  // The destroyed transform is recognised by its address alone and is not read.
  for (Transform* t : ts) versions.push_back(t == ts[4] ? 0 : t->version());
  std::vector<int> order;
  // Index 4 is destroyed, 9 lies past the end and -1 before the start. What remains runs in the
  // order listed: 5, 0, 2.
  const std::vector<int> indexes{5, 0, 4, 9, -1, 2};
  ScheduleTransformJob(Mark{&order}, array, indexes).Complete();
  EXPECT_EQ(order, (std::vector<int>{5, 0, 2}));
  for (int i : {0, 2, 5}) EXPECT_EQ(ts[static_cast<size_t>(i)]->localPosition(), (Vector3{static_cast<float>(i), 0, 0}));
  // The version goes up when a transform is changed, so an equal number shows that the job did not
  // touch it.
  for (int i : {1, 3}) EXPECT_EQ(ts[static_cast<size_t>(i)]->version(), versions[static_cast<size_t>(i)]) << "not listed, left clean";
  // The same record serves the whole array again (its handles by array index).
  order.clear();
  ScheduleTransformJob(Mark{&order}, array).Complete();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 5}));
  EXPECT_EQ(ts[3]->localPosition(), (Vector3{3, 0, 0}));
  order.clear();
  // An empty list means no transforms; it does not fall back to the whole array.
  ScheduleTransformJob(Mark{&order}, array, std::vector<int>{}).Complete();
  EXPECT_TRUE(order.empty());
}

TEST_F(TransformJobTest, ARootsWorldPoseIsItsOwnTimesTheIdentityToTheBit) {
  WorkerCountScope scope(0);
  // Negative zeros matter here: multiplying by the identity adds +0 to them, which can turn -0
  // into +0. Handing back the root's own rotation unchanged could therefore differ in its bits.
  const Quaternion rotations[] = {
      {-0.0f, -0.0f, -0.0f, 1}, {0, -0.6f, -0.0f, 0.8f}, {-0.0f, 0.0f, 0.0f, -1}, {0.1f, -0.2f, 0.3f, -0.9f}};
  const Vector3 positions[] = {{-0.0f, 0, -0.0f}, {1e-40f, -3, 99999}};
  // Compares the raw 32-bit words, as == would call -0 and +0 equal. This relies on the vector and
  // quaternion being nothing but floats.
  auto bits = [](auto v) { return std::vector<uint32_t>(reinterpret_cast<const uint32_t*>(&v),
                                                        reinterpret_cast<const uint32_t*>(&v) + sizeof(v) / 4); };
  for (const Quaternion& q : rotations) {
    for (const Vector3& p : positions) {
      TransformPose pose{p, q, {1, 1, 1}};
      const std::vector<TransformPose> none;
      // The access works straight on this pose, so writes show up in it at once. An empty list of
      // parents makes it a root.
      TransformAccess t(&pose, &none);
      // What the walk over no parents works out: the identity times the root's own rotation.
      EXPECT_EQ(bits(t.rotation()), bits(Quaternion() * q));
      EXPECT_EQ(bits(t.position()), bits(p));
      t.SetPosition(p + Vector3{0, 1, 0});
      EXPECT_EQ(bits(pose.localPosition), bits(p + Vector3{0, 1, 0}));
    }
  }
}

TEST_F(TransformJobTest, AccessReadsWorldPoseAsTransformDoes) {
  WorkerCountScope scope(0);
  GameObject* a = GameObject::Create("A");
  a->transform()->SetPosition({3, -2, 8});
  a->transform()->SetEulerAngles({20, 40, 5});
  a->transform()->SetLocalScale({1.5f, 2, 0.5f});
  GameObject* b = GameObject::Create("B", a->transform());
  b->transform()->SetLocalPosition({1, 2, 3});
  b->transform()->SetLocalEulerAngles({0, 90, 0});
  GameObject* c = GameObject::Create("C", b->transform());
  c->transform()->SetLocalPosition({-4, 0.5f, 2});
  c->transform()->SetLocalEulerAngles({10, 0, 30});

  // Reads the world pose first and then overwrites it, so one run checks both directions.
  struct Read {
    Vector3* pos;
    Quaternion* rot;
    void Execute(int, TransformAccess& t) const {
      *pos = t.position();
      *rot = t.rotation();
      t.SetPosition({1, 1, 1});
      t.SetRotation(Quaternion::Euler(0, 45, 0));
    }
  };
  Vector3 pos;
  Quaternion rot;
  // Only C is in the array; the poses of its parents A and B have to be gathered for the job as
  // well.
  TransformAccessArray array({c->transform()});
  ScheduleTransformJob(Read{&pos, &rot}, array).Complete();
  // C's local position carried through B gives C's world position, worked out by the live
  // transforms for comparison.
  Vector3 expectedPos = b->transform()->TransformPoint({-4, 0.5f, 2});
  EXPECT_NEAR(pos.x, expectedPos.x, 1e-4f);
  EXPECT_NEAR(pos.y, expectedPos.y, 1e-4f);
  EXPECT_NEAR(pos.z, expectedPos.z, 1e-4f);
  Quaternion expectedRot = b->transform()->rotation() * Quaternion::Euler(10, 0, 30);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(rot, expectedRot)), 1.0f, 1e-5f);
  // The writes went through the parents' poses.
  Vector3 now = c->transform()->position();
  EXPECT_NEAR(now.x, 1, 1e-3f);
  EXPECT_NEAR(now.y, 1, 1e-3f);
  EXPECT_NEAR(now.z, 1, 1e-3f);
  EXPECT_NEAR(std::fabs(Quaternion::Dot(c->transform()->rotation(), Quaternion::Euler(0, 45, 0))), 1.0f, 1e-5f);
}

TEST_F(TransformJobTest, ResultsReachTransformsAtCompleteAndSkipDestroyedOnes) {
  WorkerCountScope scope(2);
  GameObject* keep = GameObject::Create("Keep");
  GameObject* gone = GameObject::Create("Gone");
  TransformAccessArray array({keep->transform(), gone->transform()});
  struct Lift {
    std::vector<int>* seen;
    void Execute(int index, TransformAccess& t) const {
      (*seen)[static_cast<size_t>(index)] = 1;
      t.SetLocalPosition(t.localPosition() + Vector3{0, 1, 0});
    }
  };
  std::vector<int> seen(2, 0);
  // Destroyed before scheduling, so the job is not run for index 1 and its entry in `seen` stays
  // 0.
  Object::DestroyImmediate(gone);
  JobHandle h = ScheduleTransformJob(Lift{&seen}, array);
  // A transform moved by the main thread while the job runs is overwritten at Complete.
  keep->transform()->SetLocalPosition({5, 5, 5});
  h.Complete();
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
  // The job started from the pose at scheduling, (0, 0, 0), and lifted it by 1. Complete writes
  // that over the (5, 5, 5) set in the meantime.
  EXPECT_EQ(keep->transform()->localPosition(), (Vector3{0, 1, 0}));
  // A destroyed entry reads as null from the array.
  EXPECT_EQ(array[1], nullptr);

  // Destroyed while the job is in flight: the write-back skips it.
  GameObject* late = GameObject::Create("Late");
  TransformAccessArray array2({late->transform()});
  JobHandle h2 = ScheduleTransformJob(Lift{&seen}, array2);
  // The job holds a copy of the pose, so it can finish without the object; only the write-back has
  // to notice that it is gone.
  Object::DestroyImmediate(late);
  EXPECT_NO_THROW(h2.Complete());
}


TEST_F(TransformJobTest, ATransformTheJobLeavesAsItWasStaysClean) {
  WorkerCountScope scope(0);
  GameObject* moved = GameObject::Create("Moved");
  GameObject* idle = GameObject::Create("Idle");
  GameObject* child = GameObject::Create("Child", idle->transform());
  GameObject* zero = GameObject::Create("Zero");
  // Read once, so that each is clean before the job.
  for (GameObject* go : {moved, idle, child, zero}) (void)go->transform()->position();
  struct Park {
    void Execute(int index, TransformAccess& t) const {
      // The index follows the array below: 0 is Moved, 1 is Idle and 2 is Zero. Child is left out
      // and is affected only if its parent is dirtied.
      if (index == 0) t.SetLocalPosition({0, 1, 0});
      else if (index == 1) t.SetLocalPosition(t.localPosition());  // a parked object set where it is
      else t.SetLocalPosition({-0.0f, 0, 0});  // equal to +0, but another value
    }
  };
  const unsigned movedVersion = moved->transform()->version(), idleVersion = idle->transform()->version(),
                 childVersion = child->transform()->version(), zeroVersion = zero->transform()->version();
  TransformAccessArray array({moved->transform(), idle->transform(), zero->transform()});
  ScheduleTransformJob(Park{}, array).Complete();
  EXPECT_GT(moved->transform()->version(), movedVersion);
  EXPECT_EQ(idle->transform()->version(), idleVersion) << "nothing changed, so nothing below it is dirtied";
  EXPECT_EQ(child->transform()->version(), childVersion);
  // The decision whether to write back has to tell -0 from +0. A comparison with == would find
  // them equal and drop the job's value.
  EXPECT_GT(zero->transform()->version(), zeroVersion);
  EXPECT_TRUE(std::signbit(zero->transform()->localPosition().x)) << "the sign of zero the job wrote lands";
}

}  // namespace
