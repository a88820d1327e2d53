// The development scene's shortcuts played through the simulated keyboard: the restart key,
// the speech-window stepper, the motion and face preview, the tutorial timer label and the
// door; and which of them a release build keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/SceneTypes.h"
#include "debug/tools/AdvDebugController.h"
#include "debug/tools/DebugWindowManager.h"
#include "debug/tools/MngDebug.h"
#include "debug/tools/ReStart.h"
#include "debug/tools/TEMP_OpenDoor.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextMesh.h"
#include "story/talk/AdvWindowController.h"
#include "story/tutorial/TutorialProgressManager.h"
#include "tests/debug/tools/DevSceneFixture.h"

namespace {


using engine::KeyCode;
using engine::Keyboard;

// A release build for the length of a test.
struct ReleaseBuild {
  // The flag is application-wide and changes at once. Made after the scene has started, it leaves
  // the start itself a debug one.
  ReleaseBuild() { engine::Application::SetDebugBuild(false); }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early, so the tests
  // that follow get their debug build back.
  ~ReleaseBuild() {
    engine::Application::SetDebugBuild(true);
    engine::Debug::SetEnabled(true);  // a release start switches the log off
  }
};

class ShortcutsTest : public testing_support::DevSceneFixture {
 protected:
  void StartOnTheScene() { StartOnScene("DevShortcuts"); }
  // Keys down together for one frame, then up.
  void Tap(std::initializer_list<KeyCode> keys) {
    // The presses all land before the frame runs, so the components see the keys together. The
    // second frame runs with the keys up, so the next Tap of the same key is a new press.
    for (KeyCode k : keys) Keyboard::Press(k);
    RunFrames(1);
    for (KeyCode k : keys) Keyboard::Release(k);
    RunFrames(1);
  }
  // Without a manager, an open window or a text it returns "(none)", so a comparison fails with
  // something readable where a null pointer would have crashed.
  static std::string OpenLine(MngDebug* stepper) {
    Talk::AdvWindowController* open = stepper->mng ? stepper->mng->OpenWindow() : nullptr;
    return open && open->talkText ? open->talkText->text() : std::string("(none)");
  }
};

TEST_F(ShortcutsTest, TheSceneCarriesEveryShortcutWithItsDesignersData) {
  StartOnTheScene();
  auto* stepper = engine::FindObjectOfType<MngDebug>();
  ASSERT_NE(stepper, nullptr);
  ASSERT_TRUE(stepper->mng);
  ASSERT_EQ(stepper->dbg.size(), 3u);
  for (const AdvDebug& line : stepper->dbg) {
    EXPECT_GT(line.id, 0);
    EXPECT_FALSE(line.text.empty());
    EXPECT_TRUE(line.position) << line.text;
  }
  auto* preview = engine::FindObjectOfType<AdvDebugController>();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(preview->anim);
  // The states are named by the preview's ids, 1 to 12. The last three are reached by Keypad0,
  // KeypadPlus and KeypadMinus.
  for (int state = 1; state <= 12; ++state)
    EXPECT_EQ(preview->anim->stateLengths.count(std::to_string(state)), 1u) << state;
  auto* door = engine::FindObjectOfType<TEMP_OpenDoor>();
  ASSERT_NE(door, nullptr);
  // With equal ends the door would have nowhere to turn.
  EXPECT_NE(door->from, door->to);
  auto* collider = door->GetComponent<engine::Collider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(collider->isTrigger);
  auto* label = engine::FindObjectOfType<DebugWindowManager>();
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->derray);
  EXPECT_EQ(label->derray->text(), "DerrayCnt  0");
  EXPECT_NE(engine::FindObjectOfType<ReStart>(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(ShortcutsTest, SpaceStepsTheLinesInOrderAndWrapsAndTheToggleAddsAStep) {
  StartOnTheScene();
  auto* stepper = engine::FindObjectOfType<MngDebug>();
  ASSERT_NE(stepper, nullptr);
  const std::vector<AdvDebug>& lines = stepper->dbg;
  Tap({KeyCode::Space});
  EXPECT_EQ(stepper->current, 0);
  EXPECT_EQ(OpenLine(stepper), lines[0].text);
  EXPECT_EQ(stepper->mng->OpenWindow()->charaId, lines[0].id);
  // The toggle and Space in one frame: two steps.
  stepper->next = true;
  // From 0 the two steps lead to 2, the last of the three lines. The next Space wraps to 0.
  Tap({KeyCode::Space});
  EXPECT_FALSE(stepper->next) << "the toggle asks once";
  EXPECT_EQ(stepper->current, 2);
  EXPECT_EQ(OpenLine(stepper), lines[2].text);
  Tap({KeyCode::Space});
  EXPECT_EQ(stepper->current, 0) << "after the last line the first again";
}

TEST_F(ShortcutsTest, OnlyTheFirstPreviewKeyOfAFrameCountsAndTheMainRowOnlyHasOne) {
  StartOnTheScene();
  auto* preview = engine::FindObjectOfType<AdvDebugController>();
  ASSERT_NE(preview, nullptr);
  engine::Animator* anim = preview->anim.get();
  ASSERT_NE(anim, nullptr);
  // Keypad5 is pressed first, yet 3 wins: what counts is the order in which the preview looks at
  // its keys, not the order of the presses. The trigger fires once for the pair.
  Tap({KeyCode::Keypad5, KeyCode::Keypad3});
  EXPECT_EQ(anim->GetInteger("Motion"), 3);
  EXPECT_EQ(anim->GetInteger("Facial"), 3);
  EXPECT_EQ(anim->TriggerCount("Fire"), 1);
  // Main-row digits other than 1 do nothing.
  for (KeyCode k : {KeyCode::Alpha2, KeyCode::Alpha5, KeyCode::Alpha0}) Tap({k});
  // Still the values from the tap above, which shows that the main-row digits set neither the
  // motion nor the trigger.
  EXPECT_EQ(anim->GetInteger("Motion"), 3);
  EXPECT_EQ(anim->TriggerCount("Fire"), 1);
  struct Case {
    KeyCode key;
    int id;
  };
  for (const Case& c : {Case{KeyCode::Alpha1, 1}, Case{KeyCode::Keypad0, 10}, Case{KeyCode::KeypadPlus, 11},
                        Case{KeyCode::KeypadMinus, 12}}) {
    Tap({c.key});
    EXPECT_EQ(anim->GetInteger("Motion"), c.id) << Keyboard::KeyName(c.key);
  }
}

TEST_F(ShortcutsTest, RWithTheCoreReloadsTheSceneThroughTheSceneFlowAndKeepsTheInstanceScene) {
  StartOnTheScene();
  const ISMS_SceneType master = gm()->currentMasterSceneType;
  // A value a fresh stepper does not have, so finding -1 after the reload proves that the scene's
  // objects are new.
  engine::FindObjectOfType<MngDebug>()->current = 1;
  Tap({KeyCode::R});
  EXPECT_TRUE(gm()->IsLoading);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(gm()->currentMasterSceneType, master);
  EXPECT_NE(engine::SceneManager::GetSceneByName(GameInstance::InstanceSceneName), nullptr);
  // Looked up again because the reload replaces the scene's objects; a pointer taken before it
  // must not be used.
  ASSERT_NE(engine::FindObjectOfType<MngDebug>(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<MngDebug>()->current, -1) << "a fresh scene";
  // Takes the last entry of the build list as the scene's name, so the check depends on the
  // development scene being there.
  EXPECT_TRUE(log.Contains("ReStart: " + engine::SceneManager::BuildList().back() + " again"));
}

TEST_F(ShortcutsTest, AReleaseBuildKeepsTheLabelAndTheToggleButNotTheKeys) {
  StartOnTheScene();
  // Made only after the scene has started: a release start would switch off the log.
  ReleaseBuild release;
  auto* stepper = engine::FindObjectOfType<MngDebug>();
  auto* preview = engine::FindObjectOfType<AdvDebugController>();
  auto* label = engine::FindObjectOfType<DebugWindowManager>();
  ASSERT_TRUE(stepper && preview && label && label->tutorialP);
  // One key for each of the three shortcuts, so a single tap shows that none of them answers.
  Tap({KeyCode::Space, KeyCode::Keypad4, KeyCode::R});
  EXPECT_EQ(stepper->current, -1);
  EXPECT_EQ(preview->anim->TriggerCount("Fire"), 0);
  EXPECT_FALSE(gm()->IsLoading);
  // The toggle is a field and not a key, so it still steps, from -1 to 0. The label likewise goes
  // on showing the tutorial's timer.
  stepper->next = true;
  label->tutorialP->delayTimeCnt = 1.25f;
  RunFrames(1);
  EXPECT_EQ(stepper->current, 0);
  EXPECT_EQ(label->derray->text(), "DerrayCnt  1.25");
}

TEST_F(ShortcutsTest, NoLinesNoStepAndNoManagerOnlyTheError) {
  StartOnTheScene();
  auto* stepper = engine::FindObjectOfType<MngDebug>();
  ASSERT_NE(stepper, nullptr);
  // A copy, since the list itself is emptied on the next line and filled again from this one.
  std::vector<AdvDebug> lines = stepper->dbg;
  stepper->dbg.clear();
  Tap({KeyCode::Space});
  // With no lines there is nothing to wrap to, so the stepper stays before the first.
  EXPECT_EQ(stepper->current, -1);
  stepper->dbg = lines;
  stepper->mng = {};
  // Whatever was logged earlier is dropped, so the error must come from the next tap.
  log.Clear();
  Tap({KeyCode::Space});
  EXPECT_TRUE(log.Contains("MngDebug: no speech-window manager"));
}

TEST_F(ShortcutsTest, ThePlayerOpensTheDoorOnThreeFramesAndTenSecondsLaterItsColliderIsOff) {
  StartOnTheScene();
  auto* door = engine::FindObjectOfType<TEMP_OpenDoor>();
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->startOpeningGate);
  engine::GameObject* player = engine::GameObject::Create("Visitor");
  player->SetTag("Player");
  player->AddComponent<engine::SphereCollider>()->radius = 0.3f;
  // Without gravity the visitor stays inside the door's trigger instead of falling out of it.
  player->AddComponent<engine::Rigidbody>()->useGravity = false;
  player->transform()->SetPosition(door->transform()->position());
  const engine::Quaternion closed = door->transform()->rotation();
  RunFrames(2);
  EXPECT_TRUE(door->startOpeningGate);
  // More frames than the door needs, to show that its count stops at maxtime.
  RunFrames(5);
  EXPECT_EQ(door->time, door->maxtime) << "counted in frames";
  const engine::Quaternion opened = door->transform()->rotation();
  EXPECT_GT(engine::Quaternion::Angle(closed, opened), 0.1f) << "the time since start-up times the speed";
  // Halfway through the ten seconds the collider must still be on. The further 5.5 seconds take
  // the total past ten.
  RunSeconds(5.0);
  EXPECT_EQ(door->transform()->rotation(), opened) << "only those frames move it";
  EXPECT_TRUE(door->GetComponent<engine::Collider>()->enabled());
  RunSeconds(5.5);
  EXPECT_FALSE(door->GetComponent<engine::Collider>()->enabled());
}

}  // namespace

namespace {

// Runs without the scene flow, so ReStart has to load the scene itself.
class ReStartWithoutCoreTest : public testing_support::EngineFixture {};

TEST_F(ReStartWithoutCoreTest, RLoadsTheSceneActiveAtItsStartAsTheOnlyScene) {
  engine::Scene* scene = engine::SceneManager::LoadScene("TestObjects");
  ASSERT_NE(scene, nullptr);
  engine::SceneManager::SetActiveScene(scene);
  engine::GameObject::Create("Restarter")->AddComponent<ReStart>();
  // Lets ReStart start while TestObjects is the active scene; that is the scene it will load.
  RunFrames(1);
  // Two traces that the reload must remove: a second scene, and a renamed object that can be found
  // as "Holder" again only in a fresh copy.
  engine::SceneManager::CreateScene("Extra");
  engine::GameObject::Find("Holder")->SetName("Changed");
  Keyboard::Press(KeyCode::R);
  RunFrames(1);
  Keyboard::Release(KeyCode::R);
  RunFrames(2);
  ASSERT_EQ(engine::SceneManager::sceneCount(), 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "TestObjects");
  EXPECT_NE(engine::GameObject::Find("Holder"), nullptr);
  EXPECT_TRUE(log.Contains("ReStart: TestObjects again"));
}

}  // namespace
