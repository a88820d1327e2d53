// Steady frames allocate next to nothing: 1,000 frames of map 05's race after the countdown and
// of the hunt on map 06 after its first ghosts are out, the driver at the controls, with the job
// system inline and with workers. The frame loop, the job system, routine waits, the trigger
// step, the sound step, the scene-type comparisons, the hands' finger bending, the particle and
// trail steps, the course rings' lighting and the driver allocate nothing once warm. What is
// left (between two and three a frame) comes with events, not with every frame: item boxes
// coming back through Instantiate a while after they are taken (and the boxes taken being
// destroyed), the pointer's hover handlers called over a copy of their list, and particle
// stores growing when an effect bursts. The bound keeps it from growing back; the failure
// message lists where the allocations come from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CountingAllocator.h"
#include "debug/FlightAutopilot.h"
#include "engine/Engine.h"
#include "engine/Enum.h"
#include "engine/Find.h"
#include "engine/jobs/JobSystem.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/debug/GameFixture.h"

namespace {

struct Run {
  SC_SceneType map;
  int workers;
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

constexpr std::uint64_t kMostPerFrame = 3;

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

  testing_support::StartRecordingAllocations();
  const auto before = testing_support::AllocationCount();
  RunFrames(1000);
  const auto allocations = testing_support::AllocationCount() - before;
  testing_support::StopRecordingAllocations();
  ASSERT_FALSE(race->isRaceEnd) << "the stage ended inside the counted frames";
  EXPECT_LE(allocations, 1000 * kMostPerFrame) << "where they come from:\n" << testing_support::RecordedAllocations();
}

INSTANTIATE_TEST_SUITE_P(Stages, SteadyFrameAllocationTest,
                         ::testing::Values(Run{SC_SceneType::SC_SinglePlayer_Map_05, 0},
                                           Run{SC_SceneType::SC_SinglePlayer_Map_05, 3},
                                           Run{SC_SceneType::SC_SinglePlayer_Map_06_Hunt, 0},
                                           Run{SC_SceneType::SC_SinglePlayer_Map_06_Hunt, 3}),
                         [](const ::testing::TestParamInfo<Run>& info) {
                           return std::string(engine::EnumName(info.param.map)) + "_workers" +
                                  std::to_string(info.param.workers);
                         });

}  // namespace
