// Steady frames allocate next to nothing: 1,000 frames of map 05's race after the countdown and
// of the hunt on map 06 after its first ghosts are out, the driver at the controls, with the job
// system inline and with workers. The frame loop, the job system, routine waits, the trigger
// step, the sound step, the scene-type comparisons, the hands' finger bending, the particle and
// trail steps, the course rings' lighting, the walks over the scenes, the pointer's handlers and
// the driver allocate nothing once warm, and taken item boxes come back from their ring's pool.
// Tweens start without the heap (their records come from a free list and their callbacks are
// kept in the record); the sound queue, the voice lines, the subtitles, the rings' lists, the
// racers' section links and pass record keep their room; pooled copies, particle systems,
// transform watchers, physics lists and trigger contacts have theirs from the stage's load; the
// partners' long animator names are made once; log lines are built only when the log is on.
// What is left comes with events, not with every frame: an animator parameter set for the
// first time (its slot, and its name when longer than a short string; the partners' looks back,
// cheers and casts: 8 in the race, 1 in the hunt), the controller vibration history outgrowing
// the room it was given (1 in each), and a subtitle copied into its text board (1 in the hunt).
// The frames are counted with the log off, as a release build runs them. The bounds keep it
// from growing back; the failure message lists where the allocations come from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CountingAllocator.h"
#include "debug/FlightAutopilot.h"
#include "engine/Engine.h"
#include "engine/Enum.h"
#include "engine/Find.h"
#include "engine/InlineFunction.h"
#include "engine/Log.h"
#include "engine/jobs/JobSystem.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/debug/GameFixture.h"

namespace {

struct Run {
  SC_SceneType map;
  int workers;
  std::uint64_t most;  // allocations in the 1,000 frames
};

class SteadyFrameAllocationTest : public testing_support::GameFixture, public ::testing::WithParamInterface<Run> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    savedWorkers = engine::JobSystem::WorkerCount();
    engine::JobSystem::SetWorkerCount(GetParam().workers);
  }
  void TearDown() override {
    GameFixture::TearDown();
    engine::JobSystem::SetWorkerCount(savedWorkers);
  }
  int savedWorkers = 0;
};

TEST_P(SteadyFrameAllocationTest, AThousandSteadyFramesStayWithinTheirFewAllocations) {
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  FlightAutopilot::Install(7);
  gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, GetParam().map, true);
  ASSERT_TRUE(RunUntilLoaded(60));
  auto* race = engine::FindObjectOfType<SingleRaceSceneManager>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(RunUntil([&] { return race->isRaceStart; }, 72 * 60)) << "the race did not start";
  // The countdown is over and the first ghosts are out by now; what grows to its working
  // size (pools, lists) has grown.
  RunSeconds(10);

  // Counted with the log off, as a release build runs: a line nobody reads builds nothing.
  const bool logWasOn = engine::Debug::Enabled();
  engine::Debug::SetEnabled(false);
  testing_support::StartRecordingAllocations();
  const auto before = testing_support::AllocationCount();
  const auto spillsBefore = engine::InlineFunctionSpills();
  RunFrames(1000);
  const auto allocations = testing_support::AllocationCount() - before;
  const auto spills = engine::InlineFunctionSpills() - spillsBefore;
  testing_support::StopRecordingAllocations();
  engine::Debug::SetEnabled(logWasOn);
  ASSERT_FALSE(race->isRaceEnd) << "the stage ended inside the counted frames";
  EXPECT_LE(allocations, GetParam().most) << "where they come from:\n" << testing_support::RecordedAllocations(40);
  // A tween callback whose capture outgrew its buffer would cost a trip to the heap each time.
  EXPECT_EQ(spills, 0u) << "callbacks too large for their buffer";
}

INSTANTIATE_TEST_SUITE_P(Stages, SteadyFrameAllocationTest,
                         ::testing::Values(Run{SC_SceneType::SC_SinglePlayer_Map_05, 0, 10},
                                           Run{SC_SceneType::SC_SinglePlayer_Map_05, 3, 10},
                                           Run{SC_SceneType::SC_SinglePlayer_Map_06_Hunt, 0, 4},
                                           Run{SC_SceneType::SC_SinglePlayer_Map_06_Hunt, 3, 4}),
                         [](const ::testing::TestParamInfo<Run>& info) {
                           return std::string(engine::EnumName(info.param.map)) + "_workers" +
                                  std::to_string(info.param.workers);
                         });

}  // namespace
