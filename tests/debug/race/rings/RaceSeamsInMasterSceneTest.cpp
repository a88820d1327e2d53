// The ring, course-out and voice objects of the single-player master scene, as the flight
// code and the race set-up find them.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "flight/effects/RingComboSource.h"
#include "flight/magic/LeyRingResults.h"
#include "flight/magic/MagicGageNotice.h"
#include "flight/move/FlightLookup.h"
#include "flight/move/RaceVoicePlayer.h"
#include "flight/respawn/CourseOutRespawnSource.h"
#include "flight/status/ComboCountDisplay.h"
#include "race/courseout/CourseOutManager.h"
#include "race/courseout/CourseOutUIManager.h"
#include "race/rings/LeyRIngComboUIManager.h"
#include "race/rings/LeyRingManager.h"
#include "race/voice/InGameVoiceManager.h"
#include "race/voice/VoiceUIManager.h"
#include "support/EngineFixture.h"

namespace {

// The parameter is the name of the scene to load, so the same lookups run against each language's
// twin.
class RaceSeamsInMasterSceneTest : public testing_support::EngineFixture,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(RaceSeamsInMasterSceneTest, EveryObjectIsWhereItsUsersLook) {
  // The scene is loaded directly, without starting the game or running a frame, so what is checked
  // is the scene as built. Errors are counted before the lookups, which keeps them down to those
  // logged by the load.
  ASSERT_NE(engine::SceneManager::LoadScene(GetParam()), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << ::testing::PrintToString(log.Texts());

  // Two kinds of lookup are mirrored here. This one needs the component on an object of a given
  // name, so renaming the object breaks it; the ones that take no name need only the interface
  // somewhere in the scene. The text after each check names the code that depends on it.
  EXPECT_TRUE(InterfaceOnObject<RingComboSource>(LeyRingManager::kObjectName)) << "speed particles";
  EXPECT_TRUE(FindInterface<LeyRingResults>()) << "magic gauge";
  EXPECT_TRUE(FindInterface<CourseOutRespawnSource>()) << "respawn";
  EXPECT_TRUE(FindInterface<ComboCountDisplay>()) << "flight status";
  EXPECT_TRUE(FindInterface<MagicGageNotice>()) << "magic gauge";
  EXPECT_TRUE(InterfaceOnObject<RaceVoicePlayer>(InGameVoiceManager::kObjectName)) << "flight, magic, respawn";

  auto* combo = engine::GameObject::Find(LeyRIngComboUIManager::kObjectName);
  ASSERT_NE(combo, nullptr);
  EXPECT_NE(combo->GetComponent<LeyRIngComboUIManager>(), nullptr);
  auto* judge = engine::GameObject::Find(CourseOutManager::kObjectName)->GetComponent<CourseOutManager>();
  ASSERT_NE(judge, nullptr);
  // The comparison is strict: with equal ranges there would be no distance at which the player is
  // off course but not yet forced back.
  EXPECT_LT(judge->courseOutRange, judge->forcedCourseOutRange) << "off course comes before the forced respawn";
  EXPECT_NE(engine::GameObject::Find(CourseOutUIManager::kObjectName)->GetComponent<CourseOutUIManager>(), nullptr);
  auto* voice = engine::GameObject::Find(InGameVoiceManager::kObjectName);
  EXPECT_NE(voice->GetComponent<engine::AudioSource>(), nullptr) << "the commentator's source";
  auto* subtitles = engine::FindObjectOfType<VoiceUIManager>();
  ASSERT_NE(subtitles, nullptr);
  EXPECT_GT(subtitles->textClearTime, 0.0f);
  // A row left unassigned in the scene converts to false and fails here.
  for (auto& row : subtitles->RaceCharacterVoice) EXPECT_TRUE(row);
}

// The scene name doubles as the test's suffix, which works because it holds only letters, digits
// and underscores, as the test framework requires.
INSTANTIATE_TEST_SUITE_P(Twins, RaceSeamsInMasterSceneTest,
                         ::testing::Values("MS_SinglePlayer_Gameplay_ja_JP", "MS_SinglePlayer_Gameplay_en_US"),
    [](const auto& info) { return std::string(info.param); });

}  // namespace
