// The last stage opens with its own cameras, played as a person plays it: the shipped map shows
// its three shots (one riding a dolly track), the countdown comes only after they hand over,
// the view is back on the broom for the race, and a player on the campaign's broom for that
// stage still wins it.
#include <gtest/gtest.h>

#include <string>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/vcam/SmoothPath.h"
#include "engine/vcam/VirtualCamera.h"
#include "race/hud/SingleRaceUITop.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace {

using testing_support::PlanRun;
using testing_support::PlanStart;

// The broom the campaign's player flies at stage 14 (see tools/stage_sweep.py).
constexpr int kCampaignBroom = 8;

class OpeningCamerasPlayTest : public testing_support::PlanFixture {
 protected:
  static PlanStart Map14() {
    return {"MS_SinglePlayer_Gameplay_en_US", "SC_SinglePlayer_Map_14", [] {
              GameInstance::SaveDataManager()->SetBroomStatus(kCampaignBroom, SaveDataManager::StatusHave);
              ASSERT_TRUE(GameInstance::BroomSettingStatusManager()->SetEquipedID(
                  {static_cast<std::uint8_t>(kCampaignBroom), 0, 0, 0, 0, 0}));
            }};
  }
  // The camera rig the opening moves: the first child of the player rig.
  static engine::Transform* Rig() {
    engine::GameObject* rig = GameInstance::GameManager()->PlayerObject.get();
    return rig && !rig->transform()->children().empty() ? rig->transform()->children().front() : nullptr;
  }
  // The index of the first log line containing `text` (the log's size when there is none).
  static size_t LineOf(const PlanRun& run, const std::string& text) {
    for (size_t i = 0; i < run.log.size(); ++i)
      if (run.log[i].find(text) != std::string::npos) return i;
    return run.log.size();
  }
};

TEST_F(OpeningCamerasPlayTest, TheLastStageShowsItsShotsThenCountsDownAndIsWon) {
  StartAt(Map14());
  engine::Transform* rig = Rig();
  ASSERT_NE(rig, nullptr);

  // Into the second shot: the view rides the dolly down its track; no HUD, no countdown yet.
  const PlanRun shots = Play("wait 6\n", 30);
  ASSERT_TRUE(shots.ok()) << shots;
  engine::GameObject* dolly = engine::GameObject::Find("Shot_Dolly");
  engine::GameObject* track = engine::GameObject::Find("Shot_Dolly_Track");
  ASSERT_NE(dolly, nullptr);
  ASSERT_NE(track, nullptr);
  EXPECT_LT(engine::Vector3::Distance(rig->position(), dolly->transform()->position()), 0.01f)
      << "the view is not the dolly shot's";
  const engine::Vector3 first = track->GetComponent<engine::SmoothPath>()->EvaluatePosition(0);
  EXPECT_GT(engine::Vector3::Distance(dolly->transform()->position(), first), 20.0f) << "the dolly stands still";
  auto* race = engine::FindObjectOfType<SingleRaceSceneManager>();
  ASSERT_NE(race, nullptr);
  ASSERT_NE(race->raceUITop.get(), nullptr);
  EXPECT_FALSE(race->raceUITop->gameObject()->activeInHierarchy()) << "the HUD shows over the opening";
  EXPECT_FALSE(race->isFinishedDirection);

  // Past the hand-over: the view is back on the player's broom and the brain is gone.
  const PlanRun handOver = Play("wait 10\n", 30);
  ASSERT_TRUE(handOver.ok()) << handOver;
  EXPECT_TRUE(race->isFinishedDirection);
  EXPECT_LT(rig->localPosition().magnitude(), 0.01f) << "the view stays off the broom";
  EXPECT_EQ(rig->gameObject()->GetComponent<engine::VirtualCameraBrain>(), nullptr);

  const PlanRun run = Play("stage 14\n", 400);
  ASSERT_TRUE(run.ok()) << run;
  // In order: the three cuts, the hand-over, the countdown, the start.
  const size_t one = LineOf(run, "FixedPointCamera: shot 1 of 3"), two = LineOf(run, "FixedPointCamera: shot 2 of 3"),
               three = LineOf(run, "FixedPointCamera: shot 3 of 3"),
               ended = LineOf(run, "FixedPointCamera: the opening has ended"),
               countdown = LineOf(run, "SingleRaceSceneManager: the countdown begins"),
               start = LineOf(run, "SingleRaceSceneManager: the race starts");
  EXPECT_LT(one, two) << run;
  EXPECT_LT(two, three) << run;
  EXPECT_LT(three, ended) << run;
  EXPECT_LT(ended, countdown) << run;
  EXPECT_LT(countdown, start) << run;
  EXPECT_LT(start, run.log.size()) << run;
  // Won: at the player's finish no racer had finished, all three still had some way to fly.
  EXPECT_EQ(run.CountLogged("SingleRaceSceneManager: the race ends"), 1) << run;
  EXPECT_EQ(run.CountLogged("had finished"), 0) << run;
  EXPECT_EQ(run.CountLogged(" m to fly"), 3) << run;
}

}  // namespace
