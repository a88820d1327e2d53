/*
 * Checks the parts that go with the player's hands: the wand that follows the dominant hand, the
 * swing and warp effects, the laser beam, and the switch that enables the controller reader by
 * headset model. Each test builds bare objects, adds the component under test, sets its fields and
 * then runs frames or calls it directly. The wand and reader tests also need the idle managers,
 * which supply the scene type and the dominant hand. Some of this state is static and outlives a
 * scene, so the fixture clears it after every test.
 */
#include <gtest/gtest.h>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/vr/VRRuntime.h"
#include "flight/input/OculusTouchInputGetter.h"
#include "flight/rig/ControllerInputSwitcher.h"
#include "flight/rig/LaserPointerObject.h"
#include "flight/rig/WandEffectManager.h"
#include "flight/rig/WandHandSelect.h"
#include "flight/rig/WarpEffectController.h"
#include "support/EngineFixture.h"
#include "support/core/IdleManagers.h"

using namespace engine;

namespace {

class HandCompanionsTest : public testing_support::EngineFixture {
 protected:
  // The game instance and the headset name are set through static calls, so they are cleared here
  // for the next test. This happens before the base class takes the engine down.
  void TearDown() override {
    GameInstance::Clear();
    VRRuntime::SetProductName("");
    EngineFixture::TearDown();
  }
  // The wand looks at the child scene when it decides whether to show its model, so the tests call
  // this before the wand's first frame.
  GameManager* MakeGameManager(SC_SceneType child) {
    GameManager* gm = testing_support::IdleGameManager();
    gm->currentChildSceneType = child;
    return gm;
  }
  static InputManager* MakeInput() { return testing_support::IdleInputManager(); }
};

TEST_F(HandCompanionsTest, TheWandFollowsTheDominantHandAndTurnsWithIt) {
  MakeGameManager(SC_SceneType::SC_SinglePlayer_Map_01);
  InputManager* input = MakeInput();
  GameObject* right = GameObject::Create("RightHandChildren");
  GameObject* left = GameObject::Create("LeftHandChildren");
  right->transform()->SetEulerAngles({10, 20, 30});
  left->transform()->SetPosition({-1, 1, 0});
  GameObject* wand = GameObject::Create("PF_Wand");
  GameObject* model = GameObject::Create("WandModel", wand->transform());
  // Starting away from the hand makes the zero local position below a result of the attachment,
  // not a default.
  wand->transform()->SetPosition({5, 5, 5});
  wand->AddComponent<WandHandSelect>();
  RunFrames(1);
  EXPECT_TRUE(model->activeSelf());
  EXPECT_EQ(wand->transform()->parent(), right->transform());
  EXPECT_EQ(wand->transform()->localPosition(), Vector3{});
  EXPECT_LT(Quaternion::Angle(wand->transform()->rotation(), right->transform()->rotation()), 0.01f);
  // The hand turns; the wand points where it points, not along a fixed world axis.
  right->transform()->SetEulerAngles({0, -70, 0});
  RunFrames(1);
  EXPECT_LT(Quaternion::Angle(wand->transform()->rotation(), right->transform()->rotation()), 0.01f);
  // A yaw of -70 degrees gives forward.x = sin(-70°), about -0.94. A wand fixed to the world's z
  // axis would give 0.
  EXPECT_LT(wand->transform()->forward().x, -0.9f);

  input->dominantHand = InputManager::DominantHand::Left;
  left->transform()->SetEulerAngles({-30, 0, 0});
  RunFrames(1);
  EXPECT_EQ(wand->transform()->parent(), left->transform());
  EXPECT_EQ(wand->transform()->position(), (Vector3{-1, 1, 0}));
  // A pitch of -30 degrees raises forward.y to sin(30°) = 0.5.
  EXPECT_GT(wand->transform()->forward().y, 0.45f) << "the left hand points up";

  // Pausing shrinks the wand to nothing, and gaining focus is enough to bring back its scale,
  // without a separate unpause.
  Engine::SetApplicationPaused(true);
  EXPECT_EQ(wand->transform()->localScale(), Vector3{});
  Engine::SetApplicationFocus(true);
  EXPECT_EQ(wand->transform()->localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(WandHandSelect::RotationOf(WandHandSelect::quaternionZero), Quaternion::identity());
}

TEST_F(HandCompanionsTest, TheFirstTutorialScenesHideTheWandModel) {
  for (SC_SceneType child : {SC_SceneType::SC_Tutorial_00_GamePlay, SC_SceneType::SC_Tutorial_00}) {
    MakeGameManager(child);
    MakeInput();
    GameObject* wand = GameObject::Create("PF_Wand");
    GameObject* model = GameObject::Create("WandModel", wand->transform());
    wand->AddComponent<WandHandSelect>();
    RunFrames(1);
    EXPECT_FALSE(model->activeSelf()) << EnumName(child);
    // Clears the scene so that the next pass doesn't meet the managers and the wand of this one.
    Engine::Reset();
  }
}

TEST_F(HandCompanionsTest, EachSwingSchedulesItsOwnHideOnRealTime) {
  GameObject* wand = GameObject::Create("PF_Wand");
  GameObject* swing = GameObject::Create("SwingEffect", wand->transform());
  swing->SetActive(false);
  auto* effects = wand->AddComponent<WandEffectManager>();
  effects->swingEffect = swing;
  effects->SwingEffectActive();
  EXPECT_TRUE(swing->activeSelf());
  RunSeconds(1.0);
  // The second swing comes at 1.0 s and doesn't put off the hide set by the first. At 1.0 + 0.45 =
  // 1.45 s the effect still shows, at 1.55 s it is gone; a restarted timer would have kept it
  // until 2.5 s.
  effects->SwingEffectActive();
  Time::SetTimeScale(0);  // hidden on real time even while the game is paused
  RunSeconds(0.45);
  EXPECT_TRUE(swing->activeSelf());
  RunSeconds(0.1);
  EXPECT_FALSE(swing->activeSelf()) << "1.5 s after the first swing";

  // The effect is already hidden, so a call that ignored the flag would show it again.
  effects->isCanEffectActive = false;
  effects->SwingEffectActive();
  EXPECT_FALSE(swing->activeSelf());
}

TEST_F(HandCompanionsTest, WarpEffectOpensAndClosesThroughItsAnimator) {
  GameObject* go = GameObject::Create("Warp");
  auto* animator = go->AddComponent<Animator>();
  auto* warp = go->AddComponent<WarpEffectController>();
  warp->warpEffectAnimator = animator;
  warp->ShowEffect();
  EXPECT_TRUE(animator->IsTriggerSet("isOpen"));
  warp->HideEffect();
  EXPECT_TRUE(animator->IsTriggerSet("isClose"));
  // This drops only the controller's reference. The animator itself lives on, so its trigger count
  // can still be read and must stay at the one from the first ShowEffect.
  warp->warpEffectAnimator.reset();
  warp->ShowEffect();  // no animator: nothing happens
  EXPECT_EQ(animator->TriggerCount("isOpen"), 1);
}

TEST_F(HandCompanionsTest, TheBeamEndsAtTheFirstHitOrAtItsFullLength) {
  GameObject* pointer = GameObject::Create("Laser");
  pointer->transform()->SetPosition({0, 1, 0});
  auto* line = pointer->AddComponent<LineRenderer>();
  auto* laser = pointer->AddComponent<LaserPointerObject>();
  laser->MaxDistance = 25;
  RunFrames(1);
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(0), (Vector3{0, 1, 0}));
  // With nothing in the way, the second point lies MaxDistance from the first.
  EXPECT_FLOAT_EQ(Vector3::Distance(line->GetPosition(0), line->GetPosition(1)), 25.0f);

  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 1, 10});
  wall->AddComponent<BoxCollider>()->size = {4, 4, 2};
  RunFrames(2);
  // The wall is centred at z = 10 and is 2 deep, so its near face is at 10 - 1 = 9.
  EXPECT_NEAR(line->GetPosition(1).z, 9.0f, 1e-3);

  GameObject* far = GameObject::Create("Far");
  // Turned by 180 degrees, the beam leaves the wall behind and points along -z. The box there is
  // centred 40 away, past the limit of 25, so the end point stays at z = -25.
  pointer->transform()->SetEulerAngles({0, 180, 0});
  far->transform()->SetPosition({0, 1, -40});
  far->AddComponent<BoxCollider>();
  RunFrames(1);
  EXPECT_NEAR(line->GetPosition(1).z, -25.0f, 1e-3) << "out of range counts as no hit";
}

TEST_F(HandCompanionsTest, ABeamWithoutALineIsReported) {
  GameObject::Create("Laser")->AddComponent<LaserPointerObject>();
  // The missing component must lead to a log message, and the frames must still run through.
  RunFrames(2);
  EXPECT_TRUE(log.ContainsSubstring("needs a LineRenderer"));
}

TEST_F(HandCompanionsTest, TheReaderRunsOnlyOnMatchingHeadsetModels) {
  MakeInput();
  struct Row {
    // The rows show that either word is enough, since "Quest" and "Oculus Rift S" both pass, and
    // that case matters, since "oculus quest" fails.
    const char* model;
    bool enabled;
  } rows[] = {{"Oculus Quest 2", true}, {"Oculus Rift S", true}, {"Quest", true},
              {"oculus quest", false}, {"Vive Pro", false},    {"", false}};
  for (const Row& r : rows) {
    VRRuntime::SetProductName(r.model);
    GameObject* go = GameObject::Create("InputReader");
    // Reader and switcher share one object, and the result is read after a single frame. The
    // object is then destroyed at once, so each row tests a fresh pair.
    auto* reader = go->AddComponent<OculusTouchInputGetter>();
    go->AddComponent<ControllerInputSwitcher>();
    RunFrames(1);
    EXPECT_EQ(reader->enabled(), r.enabled) << r.model;
    Object::DestroyImmediate(go);
  }
}

}  // namespace
