// The shipped tutorial scenes hold everything the tutorial looks up, and every row of a
// lesson names only pictures, videos and objects its scene has.
#include <gtest/gtest.h>

#include "core/audio/AudioManager.h"
#include "core/dialog/MasterSceneDialogManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Find.h"
#include "engine/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "flight/effects/BuffEffectManager.h"
#include "flight/magic/PlayerMagicManager.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/rig/PlayerHandStateChanger.h"
#include "race/racers/RaceBroomChanger.h"
#include "race/scene/SingleRaceMapManager.h"
#include "story/tutorial/TutorialBulletFireManager.h"
#include "story/tutorial/TutorialBulletManager.h"
#include "story/tutorial/TutorialDialogResourceManager.h"
#include "story/tutorial/TutorialGhostManager.h"
#include "story/tutorial/TutorialManager.h"
#include "story/tutorial/TutorialPlayerMonitoringManager.h"
#include "story/tutorial/TutorialProgressManager.h"
#include "support/debug/GameFixture.h"

namespace {

// Looks the object up by name first and the component on it second. A missing object and a missing
// component both come back as null, so the caller's EXPECT_NE reports a failure where a direct
// GetComponent call would go through a null pointer.
template <class T>
T* On(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  return go ? go->GetComponent<T>() : nullptr;
}

// One lesson's expectations: the child scene to load, the stage number and step count its progress
// manager must hold, and whether its player monitor must have a practice ghost.
struct LessonCase {
  SC_SceneType child;
  int stage;
  int steps;
  bool ghost;
};

class TutorialScenesTest : public testing_support::GameFixture, public ::testing::WithParamInterface<LessonCase> {};

// Starts the game afresh for each lesson and loads that lesson's child scene under the tutorial
// master scene. ASSERT is used where a later line goes through the pointer or indexes by the
// count; EXPECT is used elsewhere, so one run can report several missing objects together.
TEST_P(TutorialScenesTest, TheLessonHoldsWhatTheTutorialLooksUp) {
  const LessonCase& c = GetParam();
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  // The load runs on over later frames, so nothing of the lesson may be looked up until the second
  // RunUntilLoaded has returned true. The first one lets the start-up scene change finish before
  // another is asked for.
  gm()->MasterSceneLoad(ISMS_SceneType::MS_Tutorial_ja_JP, c.child, true);
  ASSERT_TRUE(RunUntilLoaded());
  // Collects every error line whatever its source, and also lines beginning with "Tutorial" at a
  // level other than Info. A warning from the tutorial's own code therefore fails the test, while
  // a warning from elsewhere does not.
  std::vector<std::string> complaints;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error || (line.text.rfind("Tutorial", 0) == 0 && line.level != engine::LogLevel::Info))
      complaints.push_back(line.text);
  // Comparing with an empty list, not just testing for emptiness, makes a failure print the
  // collected lines themselves.
  EXPECT_EQ(complaints, std::vector<std::string>{});

  // The master scene's part.
  EXPECT_NE(On<TutorialManager>("TutorialManager"), nullptr);
  EXPECT_NE(On<MasterSceneDialogManager>("TutorialDialogManager"), nullptr);
  EXPECT_NE(On<RaceBroomChanger>("PF_RaceBroom"), nullptr);
  EXPECT_NE(On<BuffEffectManager>("PF_BuffEffectManager"), nullptr);
  EXPECT_NE(On<PlayerHandStateChanger>("PlayerHandManager"), nullptr);
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NE(player->GetComponent<MagicBroomMove>(), nullptr);
  EXPECT_NE(player->GetComponent<PlayerStatus>(), nullptr);
  EXPECT_NE(player->GetComponent<PlayerMagicManager>(), nullptr);
  EXPECT_NE(engine::GameObject::FindWithTag("Broom/DummyBroom"), nullptr);

  // The lesson's part: its child-scene manager plays the lesson's music.
  EXPECT_NE(dynamic_cast<SingleRaceMapManager*>(gm()->currentSCSceneManager.get()), nullptr);
  AudioManager* audio = GameInstance::AudioManager();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(audio->BGM_AudioSource && audio->BGM_AudioSource->clip());
  EXPECT_EQ(audio->BGM_AudioSource->clip()->name(), "BGM_Tutorial");
  auto* lesson = On<TutorialProgressManager>("TutorialProgressManager");
  ASSERT_NE(lesson, nullptr);
  EXPECT_EQ(lesson->stageNo, c.stage);
  auto* resources = On<TutorialDialogResourceManager>("TutorialDialogResourceManager");
  ASSERT_NE(resources, nullptr);
  EXPECT_NE(resources->audioSource.get(), nullptr);
  auto* monitor = On<TutorialPlayerMonitoringManager>("TutorialPlayerMonitoringManager");
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(monitor->isInit);
  auto* fire = On<TutorialBulletFireManager>("TutorialBulletFireManager");
  ASSERT_NE(fire, nullptr);
  EXPECT_NE(fire->playerCane.get(), nullptr);
  // The template is a prefab and not an object in the scene, so a copy is made and the components
  // are checked on that copy, as a fired bullet would carry them.
  const engine::Prefab* bullet = fire->bulletTemplate.get();
  ASSERT_NE(bullet, nullptr);
  engine::GameObject* shot = engine::Instantiate(*bullet);
  EXPECT_NE(shot->GetComponent<TutorialBulletManager>(), nullptr);
  auto* shotCollider = shot->GetComponent<engine::SphereCollider>();
  ASSERT_NE(shotCollider, nullptr);
  EXPECT_TRUE(shotCollider->isTrigger);
  EXPECT_NE(engine::GameObject::Find("PF_PlayerStartPosition"), nullptr);
  EXPECT_NE(engine::GameObject::Find("TutorialDialogPosition_00"), nullptr);
  engine::GameObject* candidates = engine::GameObject::FindWithTag("SinglePlay/PlayerStartPosition");
  ASSERT_NE(candidates, nullptr);
  // The tagged object is only a parent; its children are the start positions, and at least two are
  // required.
  EXPECT_GE(candidates->transform()->childCount(), 2);
  EXPECT_NE(engine::GameObject::FindWithTag("Dialog/DefaultPosition"), nullptr);

  // Every step as the rows give it: its picture or video is in the dialog's lists, its
  // object was found (and is hidden until its step).
  ASSERT_EQ(lesson->stepValue, c.steps);
  // The loop below uses one index for both lists, so their sizes must agree before either is read.
  ASSERT_EQ(resources->videoClip_ja_JP_List.size(), resources->videoClip_en_US_List.size());
  for (std::size_t v = 0; v < resources->videoClip_ja_JP_List.size(); ++v) {
    std::string ja = resources->videoClip_ja_JP_List[v]->name;
    const std::string en = resources->videoClip_en_US_List[v]->name;
    // The suffix is six characters long, so the last six are compared and then swapped:
    // "Clip_ja_JP" becomes "Clip_en_US", which must be the name at the same index of the English
    // list. This catches a missing translation as well as two lists in different orders.
    ASSERT_EQ(ja.substr(ja.size() - 6), "_ja_JP");
    EXPECT_EQ(ja.replace(ja.size() - 6, 6, "_en_US"), en) << "videos at " << v;
  }
  for (int i = 0; i < c.steps; ++i) {
    // The trace counts from one while the lists count from zero, so "step 1" in a failure is index
    // 0.
    SCOPED_TRACE("step " + std::to_string(i + 1));
    // A picture name takes precedence: the video name is looked up only when the picture name is
    // empty, and a step with neither is accepted.
    if (!lesson->tutorialTextureName[i].empty()) {
      EXPECT_NE(resources->CheckTextureName(lesson->tutorialTextureName[i]), TutorialDialogResourceManager::kNotFound);
    } else if (!lesson->tutorialMovieName[i].empty()) {
      EXPECT_NE(resources->CheckMovieName(lesson->tutorialMovieName[i]), TutorialDialogResourceManager::kNotFound);
    }
    // A row may name no object. When it does name one, the reference at the same index must have
    // been resolved, or the step would have nothing to show.
    if (!lesson->tutorialActiveObjectName[i].empty()) {
      engine::GameObject* shown = lesson->tutorialActiveObject[i].get();
      ASSERT_NE(shown, nullptr) << lesson->tutorialActiveObjectName[i];
      // The step the lesson stands on may already show its object, so only the other steps'
      // objects must be hidden.
      if (i != lesson->nowSteopNo) {
        EXPECT_FALSE(shown->activeSelf());
      }
    }
  }

  // The practice ghost of the shooting lessons.
  auto* ghost = monitor->ghostManager.get();
  // Checked both ways: a lesson marked with a ghost must have one, and a lesson marked without
  // must not. After this the branch below is simply skipped for the lessons without a ghost.
  ASSERT_EQ(ghost != nullptr, c.ghost);
  if (ghost) {
    auto* hit = ghost->GetComponent<engine::SphereCollider>();
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isTrigger);
    EXPECT_NE(ghost->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(ghost->ghostModel.get(), nullptr);
    EXPECT_NE(ghost->defeatEffect.get(), nullptr);
  }
}

// The first lesson's wind stops when it is left: a loop left running would hold one of the few
// ambient sources for the rest of the game (the cup race's crowd found none).
class TutorialWindTest : public testing_support::GameFixture {};

TEST_F(TutorialWindTest, LeavingTheFirstLessonStopsTheTutorialsWind) {
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  gm()->MasterSceneLoad(ISMS_SceneType::MS_Tutorial_ja_JP, SC_SceneType::SC_Tutorial_00, true);
  ASSERT_TRUE(RunUntilLoaded());
  AudioManager* audio = GameInstance::AudioManager();
  ASSERT_NE(audio, nullptr);
  // Reads the ambient sources anew on each call, so the same lambda serves before and after the
  // scene change. Empty references and silent sources are left out.
  auto playing = [&] {
    std::vector<engine::AudioClipPtr> clips;
    for (auto& ref : audio->Ambient_AudioSourceArray)
      if (engine::AudioSource* src = ref.get(); src && src->isPlaying()) clips.push_back(src->clip());
    return clips;
  };
  // Exactly one playing clip is required, because before[0] is then certain to be the wind that
  // the later comparison looks for.
  const auto before = playing();
  ASSERT_EQ(before.size(), 1u) << "the first lesson's wind";
  const engine::AudioClipPtr wind = before[0];
  EXPECT_EQ(wind->name(), "SE_1PRace_FlyingWind_Mid");
  gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, SC_SceneType::SC_Tutorial_00_GamePlay, true);
  ASSERT_TRUE(RunUntilLoaded());
  // Other ambient sounds may play in the new scene, so each clip is compared with the wind alone;
  // an empty list passes too.
  for (const engine::AudioClipPtr& clip : playing()) EXPECT_NE(clip, wind) << "the tutorial's wind plays on";
}

// The last argument builds the test name from the stage number, such as "Stage2", so the stage
// numbers must stay distinct. Only stages 2 and 4 expect a ghost.
INSTANTIATE_TEST_SUITE_P(Lessons, TutorialScenesTest,
                         ::testing::Values(LessonCase{SC_SceneType::SC_Tutorial_00, 0, 36, false},
                                           LessonCase{SC_SceneType::SC_Tutorial_01, 1, 19, false},
                                           LessonCase{SC_SceneType::SC_Tutorial_02, 2, 3, true},
                                           LessonCase{SC_SceneType::SC_Tutorial_03, 3, 4, false},
                                           LessonCase{SC_SceneType::SC_Tutorial_04, 4, 2, true}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

}  // namespace
