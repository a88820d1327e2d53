// The pre-race sequence on the shipped stages, reached through the game's scene change.
#include <gtest/gtest.h>

#include "engine/Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/vr/VRRuntime.h"
#include "race/opening/FixedPointCamera.h"
#include "race/opening/PreRaceDirectionManager.h"
#include "race/opening/PreRaceDirectionSelector.h"
#include "race/opening/SingleRaceStartManager.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "tests/debug/race/scene/StageLoad.h"

namespace {

using Phase = PreRaceDirectionManager::DIRECTION_PHASE;

// Reads the sequence's progress back from the log. The inherited loader clears the log before the
// scene change, so the phases collected here belong to the stage under test and not to the game's
// start.
class PreRaceSequenceTest : public race_test::StageLoad {
 protected:
  // The stage, with its pre-race sequence in `pre`.
  SingleRaceSceneManager* LoadStage(SC_SceneType map) {
    // The qualified name is needed: this method hides the inherited one of the same name, and an
    // unqualified call would recurse without end.
    auto* sm = StageLoad::LoadStage(map);
    if (sm) pre = sm->preRaceDM.get();
    return sm;
  }
  std::vector<std::string> Phases() const {
    std::vector<std::string> out;
    // A line counts only if the prefix stands at its very start. The prefix is 31 characters long,
    // so "PreRaceDirectionManager: phase VIDEO" yields "VIDEO".
    for (const auto& t : log.Texts())
      if (t.rfind("PreRaceDirectionManager: phase ", 0) == 0) out.push_back(t.substr(31));
    return out;
  }
  PreRaceDirectionManager* pre = nullptr;
};

TEST_F(PreRaceSequenceTest, ARaceOnMap03RunsItsPhasesAndHoldingTheTriggerSkipsTheVideo) {
  SingleRaceSceneManager* sm = LoadStage(SC_SceneType::SC_SinglePlayer_Map_03);
  ASSERT_NE(sm, nullptr);
  ASSERT_NE(pre, nullptr);
  // Waiting for the phase alone would not do: the flag shows that its set-up has run too. The
  // limit is 720 frames, ten seconds at 72 frames a second.
  ASSERT_TRUE(RunUntil([&] { return pre->nowDirectionPhase == Phase::VIDEO && pre->isInitThisPhase; }, 72 * 10));
  // The dominant hand is the right one by default.
  auto trigger = [](bool down) { engine::VRRuntime::SetButton(engine::VRButton::IndexTrigger, engine::VRHand::Right, down); };
  // Released early: the count starts again.
  for (int i = 0; i < 72; ++i) {
    // Pressed for 72 frames, one second, which is half of the hold that skips the video.
    trigger(true);
    RunFrames(1);
  }
  trigger(false);
  RunFrames(1);
  // A single released frame must clear the count completely. If the first second were kept, the
  // next hold would skip the video after about one second and miss the timing checked below.
  EXPECT_EQ(pre->triggerElapsedTime, 0.0f);
  EXPECT_EQ(pre->nowDirectionPhase, Phase::VIDEO);
  // Held just over 2 s: the video closes and the racers are hurried in.
  int held = 0;
  // The 216-frame limit ends the loop if the skip never comes. The hold would then read 3.0 s and
  // fail the tolerance below.
  while (pre->nowDirectionPhase == Phase::VIDEO && held < 72 * 3) {
    trigger(true);
    RunFrames(1);
    ++held;
  }
  trigger(false);
  // 0.05 s is 3.6 frames, so a hold of 141 to 147 frames passes around the ideal 144.
  EXPECT_NEAR(held / 72.0, 2.0, 0.05);
  // Either phase is accepted, as the sequence may already have moved past the cheer by the time
  // the loop sees that the video is over.
  EXPECT_TRUE(pre->nowDirectionPhase == Phase::PARTNER_CHEER || pre->nowDirectionPhase == Phase::PARTNER_MAGIC);
  ASSERT_NE(pre->preRaceDS.get(), nullptr);
  // The array may have empty places, which are passed over; each cart that is present must have
  // the forced speed.
  for (auto& cart : pre->preRaceDS->cartArray)
    if (cart.get()) { EXPECT_EQ(cart->speed, PreRaceDirectionSelector::kForcedSpeed); }
  EXPECT_TRUE(log.Contains("PreRaceDirectionManager: video skipped"));

  ASSERT_TRUE(RunUntil([&] { return sm->isFinishedDirection; }, 72 * 30));
  // The whole list is compared, so a phase that is left out, repeated or out of order fails.
  // Skipping the video cuts it short but drops none of the phases after it.
  EXPECT_EQ(Phases(), (std::vector<std::string>{"PLAYER_INITIALIZE", "VIDEO", "PARTNER_CHEER", "PARTNER_MAGIC",
                                                "LAVITATE", "QUIB_VOICE", "COUNT_DOWN", "WAIT"}));
  EXPECT_FALSE(pre->gameObject()->activeSelf());
  EXPECT_TRUE(pre->isLevitated);
  EXPECT_TRUE(pre->isCPUReady);
  ASSERT_TRUE(RunUntil([&] { return sm->isRaceStart; }, 72 * 10));
}

// The skip prompt names the controls the player holds: a gamepad's trigger button on the
// headsets that come with one, the hand controller's trigger otherwise.
class SkipPromptTest : public PreRaceSequenceTest, public testing::WithParamInterface<std::pair<HMDDeivceType, const char*>> {};

// The stage is loaded by hand because the headset kind has to be set after the game has started
// and before the master scene loads, and the fixture's loader does both in one call.
TEST_P(SkipPromptTest, TheSkipPromptFollowsTheControllerKind) {
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  gm()->currentHMDDevice = GetParam().first;
  gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, SC_SceneType::SC_SinglePlayer_Map_03, true);
  ASSERT_TRUE(RunUntilLoaded(60));
  pre = engine::FindObjectOfType<PreRaceDirectionManager>();
  ASSERT_NE(pre, nullptr);
  ASSERT_TRUE(RunUntil([&] { return pre->nowDirectionPhase == Phase::VIDEO && pre->isInitThisPhase; }, 72 * 10));
  RunFrames(72);
  std::vector<std::string> shown;
  for (engine::TextMesh* t : engine::FindObjectsOfType<engine::TextMesh>(true))
    if (!t->text().empty()) shown.push_back(t->text());
  // The prompt must match one of the texts in full, and a failure prints the texts that were
  // found.
  EXPECT_NE(std::find(shown.begin(), shown.end(), GetParam().second), shown.end()) << testing::PrintToString(shown);
}

INSTANTIATE_TEST_SUITE_P(Controllers, SkipPromptTest,
                         testing::Values(std::make_pair(HMDDeivceType::OculusQuest2, "Hold the trigger to skip"),
                                         std::make_pair(HMDDeivceType::Steam, "Hold the right trigger button to skip"),
                                         std::make_pair(HMDDeivceType::PlaystationVR,
                                                        "Hold the right trigger button to skip")),
    [](const auto& info) { return std::string(engine::EnumName(info.param.first)); });

// Map 14 has no video: the sequence reaches its countdown phase on its first update, and there
// waits for the map's opening cameras; the countdown comes once they have handed over.
TEST_F(PreRaceSequenceTest, Map14ReachesTheCountdownOnItsFirstUpdateAndWaitsForItsOpeningCameras) {
  SingleRaceSceneManager* sm = LoadStage(SC_SceneType::SC_SinglePlayer_Map_14);
  ASSERT_NE(sm, nullptr);
  ASSERT_NE(pre, nullptr);
  EXPECT_EQ(pre->directionMode, PreRaceDirectionManager::DIRECTION_MODE::NO_DIRECTION);
  ASSERT_TRUE(RunUntil([&] { return pre->isStartDirection; }, 72 * 10));
  RunFrames(1);
  // Equality with a one-entry list also shows that no player set-up or video phase was entered on
  // the way.
  EXPECT_EQ(Phases(), (std::vector<std::string>{"COUNT_DOWN"}));
  EXPECT_FALSE(sm->isFinishedDirection) << "the countdown would run over the opening cameras";
  EXPECT_TRUE(log.Contains("PreRaceDirectionManager: waiting for the opening cameras"));
  auto* director = engine::FindObjectOfType<FixedPointCamera>();
  ASSERT_NE(director, nullptr);
  EXPECT_TRUE(director->isRunning());
  ASSERT_TRUE(RunUntil([&] { return sm->isFinishedDirection; }, 72 * 30));
  EXPECT_FALSE(director->gameObject()->activeSelf());
  RunFrames(1);
  // The wait phase is logged by the frame after the direction is reported finished, hence the
  // extra frame before the list is read.
  EXPECT_EQ(Phases(), (std::vector<std::string>{"COUNT_DOWN", "WAIT"}));
  EXPECT_LT(log.IndexOf("FixedPointCamera: the opening has ended"), log.IndexOf("PreRaceDirectionManager: direction finished"));
}

}  // namespace
