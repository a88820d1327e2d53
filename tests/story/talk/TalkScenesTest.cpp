// The shipped talk scenes hold everything the runner and the hand menu look up, and their
// script rows name only what the scene has.
#include <gtest/gtest.h>

#include <set>

#include "core/audio/clips/SC_Episode_01_GoScene_AC_Enum.h"
#include "core/audio/clips/SC_Tutorial_00_ReturnScene_AC_Enum.h"
#include "core/ui/MenuButton.h"
#include "engine/Find.h"
#include "engine/animation/Animator.h"
#include "story/talk/AdventureGlobalMenuController.h"
#include "story/talk/AdventurePartManager.h"
#include "story/talk/TalkManager.h"
#include "support/GameFixture.h"

namespace {

using Talk::TalkManager;

// One scene to load and what it must contain. The stage and part are compared with the TalkManager
// found in the scene, and `lines` counts the rows that have both text and a speaker other than 0.
struct SceneCase {
  SC_SceneType child;
  int stage;
  int part;
  int lines;
  // A plain function pointer, so each case can bind the clip enum of its own scene through ClipIn;
  // a voice name outside that enum then fails.
  bool (*clipExists)(const std::string&);
};

template <class E>
bool ClipIn(const std::string& name) {
  return engine::EnumParse<E>(name).has_value();
}

class TalkScenesTest : public testing_support::GameFixture, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(TalkScenesTest, TheSceneHoldsWhatTheRunnerLooksUp) {
  const SceneCase& c = GetParam();
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  gm()->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, c.child, true);
  ASSERT_TRUE(RunUntilLoaded());
  // Comparing the list of error texts with an empty list makes a failure print the messages
  // themselves, not just a count.
  std::vector<std::string> errors;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  EXPECT_EQ(errors, std::vector<std::string>{});

  auto* talk = engine::FindObjectOfType<TalkManager>();
  ASSERT_NE(talk, nullptr);
  EXPECT_EQ(talk->gameObject()->name(), "TalkManager");
  EXPECT_EQ(talk->stageID, c.stage);
  EXPECT_EQ(talk->advPart, c.part);
  EXPECT_NE(engine::FindObjectOfType<Talk::AdventurePartManager>(), nullptr);
  EXPECT_NE(engine::GameObject::Find("PF_CharacterDontTouchManager"), nullptr);

  // Ten characters, each with an animator set to its first motion.
  for (int id = 1; id <= TalkManager::kCharacterCount; ++id) {
    // Ids run from 1 to kCharacterCount. The null checks are ASSERTs because the lines after them
    // go through the pointers.
    engine::GameObject* chara = talk->GetCharacterByID(id);
    ASSERT_NE(chara, nullptr) << "character " << id;
    auto* animator = chara->GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr) << "character " << id;
    EXPECT_EQ(animator->GetInteger("Motion"), 1) << "character " << id;
  }

  // The rows: every stand point, speaker and voice exists; the voiced lines are the clips.
  int voiced = 0;
  std::set<std::string> clips;
  for (const auto& row : talk->eventStructList) {
    EXPECT_TRUE(row.charaId >= 0 && row.charaId <= TalkManager::kCharacterCount) << row.id;
    // Only rows whose first choice leads nowhere (-1) need a stand point that resolves.
    if (row.choice1_go_to_id == -1) EXPECT_NE(talk->GetPositionByID(row.position), nullptr) << row.id;
    // Speaker 0 passes the range check above but is not counted as voiced, and neither is a row
    // with empty text, so such rows need no clip and no name.
    if (!row.text.empty() && row.charaId != 0) {
      ++voiced;
      EXPECT_TRUE(c.clipExists(row.voiceFileName)) << row.voiceFileName;
      // insert().second is false when the name is already in the set, which exposes a clip shared
      // by two rows.
      EXPECT_TRUE(clips.insert(row.voiceFileName).second) << row.voiceFileName << " is used twice";
      EXPECT_FALSE(row.charaName.empty()) << row.id;
    }
  }
  EXPECT_EQ(voiced, c.lines);

  // The hand menu: three buttons whose colliders the pointer's ray can hit.
  auto* menu = engine::FindObjectOfType<Talk::AdventureGlobalMenuController>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->rootTransform.get(), nullptr);
  ASSERT_NE(menu->manual.get(), nullptr);
  for (MenuButton* b : {menu->skipButton.get(), menu->goMyRoomButton.get(), menu->toManualButton.get(),
                        menu->cancelManualButton.get()}) {
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->ButtonCollider(), nullptr) << b->gameObject()->name();
    EXPECT_EQ(b->ButtonCollider()->gameObject()->layer(), 5) << b->gameObject()->name();
    EXPECT_NE(b->OnImageSprite(), nullptr) << b->gameObject()->name();
  }
}

// The line counts are exact: adding or removing a voiced row in one of these scenes means changing
// its 20 or 15 here. The scene's enum name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Scenes, TalkScenesTest,
    ::testing::Values(SceneCase{SC_SceneType::SC_Tutorial_00_ReturnScene, 0, 1, 20, &ClipIn<SC_Tutorial_00_ReturnScene_AC_Enum>},
                      SceneCase{SC_SceneType::SC_Episode_01_GoScene, 1, 0, 15, &ClipIn<SC_Episode_01_GoScene_AC_Enum>}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(engine::EnumName(info.param.child)); });

}  // namespace
