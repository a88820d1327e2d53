// Every shipped talk scene carries the presentation the runner's companions need: two speech
// windows with every part they move, the talk audio's tables over the cast, the characters'
// blink controllers and voice positions, and the distance fade.
#include <gtest/gtest.h>

#include "core/ui/KeyIcon.h"
#include "core/util/SceneObjectExtensions.h"
#include "engine/Enum.h"
#include "engine/Find.h"
#include "story/cinematics/CharacterDontTouchManager.h"
#include "story/cinematics/HeadLookIKController.h"
#include "story/cinematics/RandomBreakMotion.h"
#include "story/talk/AdvWindowsManager.h"
#include "story/talk/TalkActiveObjectOneshotEvent.h"
#include "story/talk/TalkAudioManager.h"
#include "story/talk/TalkManager.h"
#include "support/debug/GameFixture.h"

namespace {

// Picks talk scenes out of the scene enum by name and runs one parameterized test on each. The
// test boots the game, loads the scene under the adventure master scene, and checks the log before
// looking at any object. It then follows the references held by the loaded managers: the speech
// windows, the audio tables matched against the cast, the objects named by the event rows, and the
// fade manager. ASSERT guards whatever is dereferenced or indexed next, while EXPECT lets a scene
// report several missing parts in one run.
std::vector<SC_SceneType> TalkScenes() {
  std::vector<SC_SceneType> out;
  for (const auto& m : engine::EnumMembers<SC_SceneType>()) {
    const std::string name(m.name);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test: a
    // name with the text further in gives npos, not 0. The two tutorial scenes are matched by
    // their full names, which keeps the other tutorial scenes out.
    if (name.rfind("SC_Episode_", 0) == 0 || name == "SC_Tutorial_00_GoScene" || name == "SC_Tutorial_00_ReturnScene")
      out.push_back(m.value);
  }
  return out;
}

class TalkPresentationScenesTest : public testing_support::GameFixture,
                                   public ::testing::WithParamInterface<SC_SceneType> {};

TEST_P(TalkPresentationScenesTest, TheSceneCarriesEveryPartThePresentationMoves) {
  StartGame();
  // The first load has to finish before the scene change is requested; the second wait below
  // covers the talk scene itself.
  ASSERT_TRUE(RunUntilLoaded());
  gm()->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, GetParam(), true);
  ASSERT_TRUE(RunUntilLoaded());
  for (const auto& line : log.Lines()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    // This text fails the test at any log level, so a skipped step reported only as a warning is
    // caught too.
    EXPECT_FALSE(line.text.find("that step is skipped") != std::string::npos) << line.text;
  }

  auto* windows = engine::FindObjectOfType<Talk::AdvWindowsManager>(true);
  ASSERT_NE(windows, nullptr);
  EXPECT_EQ(windows->gameObject()->name(), "AdvWindowsManager");
  EXPECT_EQ(windows->icons.size(), 10u);
  for (const auto& icon : windows->icons) EXPECT_NE(icon, nullptr);
  ASSERT_EQ(windows->controllers.size(), 2u);
  ASSERT_EQ(windows->_checkers.size(), 2u);
  for (const auto& w : windows->controllers) {
    ASSERT_NE(w.get(), nullptr);
    EXPECT_NE(w->charaName.get(), nullptr);
    EXPECT_NE(w->talkText.get(), nullptr);
    EXPECT_NE(w->charaIcon.get(), nullptr);
    EXPECT_NE(w->appearFrom.get(), nullptr);
    EXPECT_NE(w->disappearTo.get(), nullptr);
    EXPECT_NE(w->windowsTransform.get(), nullptr);
    ASSERT_NE(w->keyIcon.get(), nullptr);
    EXPECT_NE(w->keyIcon->GetComponent<KeyIcon>(), nullptr);
    EXPECT_FALSE(w->keyIconRenderers.empty());
    ASSERT_NE(w->inSighySightChecker.get(), nullptr);
    const Talk::InSightChecker& checker = *w->inSighySightChecker;
    EXPECT_NE(checker.advUIAnim.get(), nullptr);
    EXPECT_NE(checker.arrowRect.get(), nullptr);
    EXPECT_NE(checker.mainCamera.get(), nullptr);
    EXPECT_NE(checker.target.get(), nullptr);
    ASSERT_NE(checker.pConst.get(), nullptr);
    // Exactly one source is required, which also makes index 0 valid on the next line.
    ASSERT_EQ(checker.pConst->sourceCount(), 1);
    EXPECT_NE(checker.pConst->GetSource(0), nullptr);
    ASSERT_NE(checker._outsight.get(), nullptr);
    EXPECT_EQ(checker._outsight->gameObject()->name(), "ToPopOut");
    EXPECT_EQ(checker._outsight->positons.size(), 5u);
  }

  auto* talk = engine::FindObjectOfType<Talk::TalkManager>();
  ASSERT_NE(talk, nullptr);
  engine::GameObject* audioObject = engine::GameObject::Find("TalkAudioManager");
  ASSERT_NE(audioObject, nullptr);
  auto* audio = audioObject->GetComponent<Talk::TalkAudioManager>();
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->faceMeshArray.size(), 8u);
  ASSERT_EQ(audio->voicePositionArray.size(), 10u);
  ASSERT_EQ(audio->blinkControllerArray.size(), 8u);
  // Character ids start at 1 and the tables at 0, so id 10 reads voice position 9. The size checks
  // above keep these indexes in range. Fewer parts are required as ids rise: the broom position up
  // to 9, face, blink and break motions up to 8, head look up to 7.
  for (int id = 1; id <= 10; ++id) {
    engine::GameObject* chara = talk->GetCharacterByID(id);
    ASSERT_NE(chara, nullptr);
    engine::Transform* voiceAt = audio->voicePositionArray[static_cast<size_t>(id - 1)].get();
    ASSERT_NE(voiceAt, nullptr) << id;
    EXPECT_TRUE(voiceAt->IsChildOf(chara->transform())) << id;
    // A timeline may hang a broom on any of the cast.
    if (id <= 9) {
      EXPECT_NE(SceneObjectExtensions::FindDeep(chara, "BroomPosition", true), nullptr) << id;
    }
    // The face and blink tables hold 8 entries, so id 9 would read index 8, past their end.
    if (id > 8) continue;
    auto* face = audio->faceMeshArray[static_cast<size_t>(id - 1)].get();
    ASSERT_NE(face, nullptr) << id;
    EXPECT_TRUE(face->transform()->IsChildOf(chara->transform())) << id;
    auto* blink = audio->blinkControllerArray[static_cast<size_t>(id - 1)].get();
    ASSERT_NE(blink, nullptr) << id;
    // The blink controller must sit on the character object itself, whereas the face mesh only has
    // to be in its hierarchy.
    EXPECT_EQ(blink->gameObject(), chara) << id;
    // Id 8 skips the head look and chest bones but still goes on to the break motion check.
    if (id <= 7) {
      auto* look = chara->GetComponent<HeadLookIKController>();
      ASSERT_NE(look, nullptr) << id;
      auto* animator = chara->GetComponent<engine::Animator>();
      ASSERT_NE(animator, nullptr) << id;
      EXPECT_NE(animator->GetBoneTransform(engine::HumanBodyBones::Chest), nullptr) << id;
      EXPECT_NE(animator->GetBoneTransform(engine::HumanBodyBones::UpperChest), nullptr) << id;
    }
    auto* breaks = chara->GetComponent<RandomBreakMotion>();
    ASSERT_NE(breaks, nullptr) << id;
    EXPECT_FALSE(breaks->states.empty()) << id;
  }

  // Every object a row starts is in the scene, shown, with its event component.
  for (const auto& row : talk->eventStructList) {
    // Rows that name no object, or one starting with SeriousMode_, are passed over without a
    // lookup.
    if (row.activeObject.empty() || row.activeObject.rfind("SeriousMode_", 0) == 0) continue;
    engine::GameObject* scripted = engine::GameObject::Find(row.activeObject);
    ASSERT_NE(scripted, nullptr) << row.activeObject;
    auto* event = scripted->GetComponent<Talk::TalkActiveObjectOneshotEvent>();
    ASSERT_NE(event, nullptr) << row.activeObject;
    EXPECT_FALSE(event->onPlayEvents.empty()) << row.activeObject;
  }

  engine::GameObject* fade = engine::GameObject::Find("PF_CharacterDontTouchManager");
  ASSERT_NE(fade, nullptr);
  auto* dontTouch = fade->GetComponent<CharacterDontTouchManager>();
  ASSERT_NE(dontTouch, nullptr);
  EXPECT_TRUE(dontTouch->isInit);
  EXPECT_EQ(dontTouch->characterPositions.size(), 10u);
  for (const auto& p : dontTouch->characterPositions) EXPECT_NE(p.get(), nullptr);
}

// The scene list is built before any fixture starts the game, so it can depend only on the enum's
// own table.
INSTANTIATE_TEST_SUITE_P(Scenes, TalkPresentationScenesTest, ::testing::ValuesIn(TalkScenes()),
                         [](const ::testing::TestParamInfo<SC_SceneType>& info) {
                           // Test names must be unique and made of letters, digits and
                           // underscores; the enum names serve, and a failure then shows its
                           // scene.
                           return std::string(engine::EnumName(info.param));
                         });

}  // namespace
