/*
 * Runs the menu widgets in a simulated scene and compares their transforms, states, sounds and
 * vibration with values worked out by hand. WidgetsTest adds a GameManager to the base scene and
 * registers it with GameInstance; the arched-text and manual fixtures build on that. A test wires
 * a component through its public fields, runs frames of 1/72 s and reads the result back. Input
 * flags, the audio queue and the time scale are shared with the widgets, so a press is a flag
 * raised for one frame and sounds are counted from the start of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/audio/clips/IS_GameInstance_AC_Enum.h"
#include "core/sceneflow/GameManager.h"
#include "core/ui/ArchedText.h"
#include "core/ui/BaseControl.h"
#include "core/ui/BaseGlobalMenuController.h"
#include "core/ui/ButtonView.h"
#include "core/ui/CameraConstraint.h"
#include "core/ui/JustCameraLookAtService.h"
#include "core/ui/KORVEXLogoVoicePlayer.h"
#include "core/ui/KeyIcon.h"
#include "core/ui/LookAtPlayerCamera.h"
#include "core/ui/Manual.h"
#include "core/ui/MenuButtonsOwner.h"
#include "core/ui/ScaleChanger.h"
#include "core/ui/TutorialFocus.h"
#include "core/ui/UiTestScene.h"
#include "engine/Random.h"
#include "engine/vr/VRRuntime.h"

namespace {

using engine::Vector3;

class WidgetsTest : public ui_test::UiTestScene {
 protected:
  // The base scene is built first, because the manager's object is created inside it. Tests later
  // change the headset or the child scene through gameManager, and the widgets see the change
  // because GameInstance holds this same manager.
  void SetUp() override {
    UiTestScene::SetUp();
    auto* holder = engine::GameObject::Create("Holders");
    holder->SetActive(false);
    gameManager = holder->AddComponent<GameManager>();
    // Quest 2 is the starting headset for all tests here. ManualTest depends on it: its SetUp runs
    // Init, which then has to pick QuestJp.
    gameManager->currentHMDDevice = HMDDeivceType::OculusQuest2;
    GameInstance::SetForTest(gameManager);
  }
  GameManager* gameManager = nullptr;
};

// The factor follows 1 + 0.1 · (1 - cos(4t)), so it starts at 1, peaks at 1.2 and does not drop
// below 1. With a default scale of 2 the object swings between 2 and 2.4.
TEST_F(WidgetsTest, ScaleChangerPulsesBetweenOneAndOnePointTwo) {
  auto* go = engine::GameObject::Create("Button");
  go->transform()->SetLocalScale({2, 2, 2});
  auto* pulse = go->AddComponent<ScaleChanger>();
  // Adding the component already took the object's scale as the default, so the scale has to be
  // set before AddComponent.
  EXPECT_EQ(pulse->defaultScale, Vector3(2, 2, 2));
  // At speed 4: 110 % after π/8 s, 120 % after π/4 s, 100 % after π/2 s.
  struct Sample {
    float seconds, factor;
  };
  for (Sample s : {Sample{0.3927f, 1.1f}, Sample{0.7854f, 1.2f}, Sample{1.5708f, 1.0f}}) {
    pulse->ResetScale();
    // ChangeScale adds one frame's time before it evaluates the curve, so starting one deltaTime
    // early lands the call on the sample. At 0.7854 s the angle is 4 · 0.7854 = π, the cosine is
    // -1 and the factor 1.2.
    pulse->elapsedTime = s.seconds - engine::Time::deltaTime();
    pulse->ChangeScale();  // one frame of the pulse
    EXPECT_NEAR(go->transform()->localScale().x, 2 * s.factor, 1e-3f) << s.seconds;
  }
  // Driven frame by frame: only frames that call it advance the pulse.
  pulse->ResetScale();
  EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(pulse->elapsedTime, 0.0f);
  for (int i = 0; i < 28; ++i) {  // 28 frames = 0.389 s
    RunFrames(1);
    pulse->ChangeScale();
  }
  // The angle is 28/72 · 4, about 1.556, and its cosine about 0.015, which gives a scale close to
  // 2.197.
  EXPECT_NEAR(go->transform()->localScale().x, 2 * (1 + 0.1f * (1 - std::cos(28.0f / 72 * 4))), 1e-4f);
  // Ten frames pass without a call to ChangeScale, and elapsedTime must still read 28/72.
  RunFrames(10);
  EXPECT_NEAR(pulse->elapsedTime, 28.0f / 72, 1e-5f);
}

// Takes one button through hover, leave, lock, locked press, unlock and undo. The steps build on
// each other: the sound counts and preState carry over from one to the next.
TEST_F(WidgetsTest, ButtonViewHoverLockAndTheLockedPress) {
  input->Init();  // the reader, for the buzz
  // The history is static and could hold buzzes from earlier tests, while the check further down
  // takes its front entry as the first buzz of this one.
  engine::VRRuntime::ClearVibrationHistory();
  auto* go = MakeButton("Button", {0, 0, 2});
  auto* animator = go->AddComponent<engine::Animator>();
  auto* lock = engine::GameObject::Create("Lock", go->transform());
  lock->SetActive(false);
  auto* button = go->AddComponent<ButtonView>();
  button->animator = animator;
  button->buttonCollider = go->GetComponent<engine::Collider>();
  button->lockSprite = lock->AddComponent<engine::SpriteRenderer>();
  handPointer->EnableUpdateRaycasting(true);
  // The hand first points 5 units above the button, so the button starts without a hit and the
  // later turn towards it is a real change from outside to inside.
  hand->transform()->LookAt({0, 5, 2});
  RunFrames(1);  // started, nothing hit
  hand->transform()->LookAt({0, 0, 2});
  RunFrames(1);
  EXPECT_EQ(button->CurrentState(), ButtonView::State::Select);
  EXPECT_EQ(animator->GetInteger("State"), 1);
  EXPECT_EQ(QueuedClips(), (std::vector<int>{static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_Hover)}));
  // An unlocked press is the owner's business.
  PressTrigger();
  // The count stays at 1, the hover clip: the view itself adds no sound to an unlocked press.
  EXPECT_EQ(audio->seQueue.size(), 1u);
  hand->transform()->LookAt({0, 5, 2});
  RunFrames(1);
  EXPECT_EQ(button->CurrentState(), ButtonView::State::Normal);
  // preState holds the state that was just left, which is what UndoState goes back to.
  EXPECT_EQ(button->preState, ButtonView::State::Select);

  // Locking shows the lock sprite and makes a hit give UnSelect where an unlocked button gives
  // Select, so pointing at a locked button queues no hover clip.
  button->Lock();
  EXPECT_TRUE(lock->activeSelf());
  hand->transform()->LookAt({0, 0, 2});
  RunFrames(2);
  EXPECT_EQ(button->CurrentState(), ButtonView::State::UnSelect);
  EXPECT_EQ(audio->seQueue.size(), 1u);  // no hover sound
  PressTrigger();
  // An ASSERT, because the back() reads that follow describe the cancel sound only if a second
  // clip was really queued.
  ASSERT_EQ(audio->seQueue.size(), 2u);
  EXPECT_EQ(audio->seQueue.back().id, static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_Cancel2));
  EXPECT_FLOAT_EQ(audio->seQueue.back().volume, 0.5f);
  ASSERT_FALSE(engine::VRRuntime::VibrationHistory().empty());
  const auto& buzz = engine::VRRuntime::VibrationHistory().front();
  EXPECT_EQ(buzz.hand, engine::VRHand::Right);
  EXPECT_FLOAT_EQ(buzz.amplitude, 0.2f);
  RunFrames(5);  // 0.069 s: the 0.05 s buzz has ended
  EXPECT_EQ(engine::VRRuntime::ControllerVibration(engine::VRHand::Right), (engine::VRVibration{0, 0}));

  // UnLock sets Normal although the hand still points at the button. The state before that was
  // UnSelect, so UndoState returns there and not to the Select of the first hover.
  button->UnLock();
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_EQ(button->CurrentState(), ButtonView::State::Normal);
  button->UndoState();
  EXPECT_EQ(button->CurrentState(), ButtonView::State::UnSelect);
  // The state goes back to the animator when the button shows again.
  animator->SetInteger("State", 0);
  // The 0 written just before plays the part of an animator that lost its value. Reading 2
  // afterwards shows that switching the object on writes the kept UnSelect state again.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(animator->GetInteger("State"), 2);
}

// ChangeState accepts a null animator and still records the state; once an animator is assigned,
// the next change also reaches its State integer, with Close as 2.
TEST_F(WidgetsTest, TutorialFocusAndKeyIcons) {
  auto* go = engine::GameObject::Create("Focus");
  auto* focus = go->AddComponent<TutorialFocus>();
  focus->ChangeState(TutorialFocus::State::Loop);  // no animator: stored only
  EXPECT_EQ(focus->CurrentState(), TutorialFocus::State::Loop);
  focus->animator = go->AddComponent<engine::Animator>();
  focus->ChangeState(TutorialFocus::State::Close);
  EXPECT_EQ(focus->animator->GetInteger("State"), 2);

  // The headset is set before the icon is created and given its first frame, because the icon
  // picks its picture from the current device. Quest 2 must show the Quest child, PlayStation VR
  // the pad.
  for (HMDDeivceType kind : {HMDDeivceType::OculusQuest2, HMDDeivceType::PlaystationVR}) {
    gameManager->currentHMDDevice = kind;
    auto* icon = engine::GameObject::Create("KeyIcon")->AddComponent<KeyIcon>();
    auto* quest = engine::GameObject::Create("Quest", icon->transform());
    auto* pad = engine::GameObject::Create("Pad", icon->transform());
    icon->keyIconQuest = quest;
    icon->keyIconGamePad = pad;
    RunFrames(1);
    const bool gamepad = kind == HMDDeivceType::PlaystationVR;
    EXPECT_EQ(quest->activeSelf(), !gamepad);
    EXPECT_EQ(pad->activeSelf(), gamepad);
    icon->HideIcon();
    EXPECT_FALSE(quest->activeSelf() || pad->activeSelf());
    // ShowIcon brings back just the picture that fits the headset. Switching both children on
    // would also undo HideIcon, so both are checked again.
    icon->ShowIcon();
    EXPECT_EQ(quest->activeSelf(), !gamepad);
    EXPECT_EQ(pad->activeSelf(), gamepad);
  }
}

class TestControl : public BaseControl {
 public:
  int refreshed = 0;
  void Refresh() override { ++refreshed; }
};

// Select stores the point together with the pressed flag, and Reset has to clear both, or the old
// point (0.3, 0.4) would outlive the press.
TEST_F(WidgetsTest, BaseControlPressAndReset) {
  auto* c = engine::GameObject::Create("C")->AddComponent<TestControl>();
  c->Select({0.3f, 0.4f});
  EXPECT_TRUE(c->Pressed);
  EXPECT_EQ(c->PressPosition, engine::Vector2(0.3f, 0.4f));
  c->Reset();
  EXPECT_FALSE(c->Pressed);
  EXPECT_EQ(c->PressPosition, engine::Vector2(0, 0));
}

class TestGlobalMenu : public BaseGlobalMenuController {
 public:
  // Counts the calls to ShowAllButtons, which the menu makes on closing as well as on opening: 1
  // after the first press, 2 after the second.
  int shown = 0;
  void ShowAllButtons() override { ++shown; }
};

// The view direction is levelled before it is used. Yaw 90 gives +x, so the menu stands one unit
// ahead of the camera at (2, 1.6, 0). One unit along the real view, pitched down by 60 degrees,
// would be about (1.5, 0.73, 0), too near and far below the eyes.
TEST_F(WidgetsTest, GlobalMenuOpensLevelInFrontOfTheHeadAndToggles) {
  camera->transform()->SetPosition({1, 1.6f, 0});
  camera->transform()->SetRotation(engine::Quaternion::Euler(60, 90, 0));  // looking down, to +x
  auto* menu = engine::GameObject::Create("Menu")->AddComponent<TestGlobalMenu>();
  auto* root = engine::GameObject::Create("Root", menu->transform());
  root->SetActive(false);
  menu->rootTransform = root;
  RunFrames(1);
  EXPECT_EQ(menu->dominantHandRaycaster.get(), handPointer);
  // The flag is up for one frame only. Left on, it would read as a new press in the next frame and
  // toggle the menu again.
  input->menuButtonDown = true;
  RunFrames(1);
  input->menuButtonDown = false;
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(menu->shown, 1);
  Vector3 p = menu->transform()->position();
  EXPECT_NEAR(p.x, 2.0f, 1e-4f);
  EXPECT_NEAR(p.y, 1.6f, 1e-4f);  // camera height
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  EXPECT_NEAR(menu->transform()->forward().x, -1.0f, 1e-4f);  // facing the camera
  RunFrames(3);
  EXPECT_TRUE(root->activeSelf());
  input->menuButtonDown = true;
  RunFrames(1);
  input->menuButtonDown = false;
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(menu->shown, 2);

  // The tutorial's talk scenes keep it shut.
  gameManager->currentChildSceneType = SC_SceneType::SC_Tutorial_00_GoScene;
  // The child scene was changed before this menu is created and gets its first frame, after which
  // isTutorial is set. The same one-frame press that opened the first menu must then leave this
  // root switched off.
  auto* tutorialMenu = engine::GameObject::Create("Menu2")->AddComponent<TestGlobalMenu>();
  tutorialMenu->rootTransform = engine::GameObject::Create("Root2");
  tutorialMenu->rootTransform->SetActive(false);
  RunFrames(1);
  EXPECT_TRUE(tutorialMenu->isTutorial);
  input->menuButtonDown = true;
  RunFrames(1);
  input->menuButtonDown = false;
  EXPECT_FALSE(tutorialMenu->rootTransform->activeSelf());
}

class ArchedTextTest : public WidgetsTest {
 protected:
  // The text is set before ArchedText is added, so the first frame already has characters to bend.
  // The mesh is kept in the fixture for reading vertices, and another call would replace it.
  ArchedText* Make(const std::string& text) {
    auto* go = engine::GameObject::Create("Arched");
    mesh = go->AddComponent<engine::TextMesh>();
    mesh->SetText(text);
    return go->AddComponent<ArchedText>();
  }
  engine::TextMesh* mesh = nullptr;
};

TEST_F(ArchedTextTest, OneCharacterKeepsItsAnchorAndTakesTheSlope) {
  ArchedText* arched = Make("A");
  arched->vertexCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);  // slope 1: 45 degrees
  RunFrames(1);
  // Bending the text clears the change flag. With the flag down, later frames upload nothing until
  // SetText changes the text again.
  EXPECT_FALSE(mesh->havePropertiesChanged);
  ASSERT_EQ(mesh->vertexUploadCount(), 1);
  const auto& v = mesh->textInfo().vertices;
  // The anchor (0.25, 0) stays; the bottom-left corner (0, 0) turns 45 degrees about it.
  Vector3 expected = Vector3(0.25f, 0, 0) + engine::Quaternion::Euler(0, 0, 45) * Vector3(-0.25f, 0, 0);
  // The corner ends at about (0.073, -0.177): 0.25 · cos 45° is 0.177, taken from the anchor's x
  // of 0.25 and from its y of 0.
  EXPECT_NEAR(v[0].x, expected.x, 1e-4f);
  EXPECT_NEAR(v[0].y, expected.y, 1e-4f);
  // Only recomputed when the text changes.
  RunFrames(3);
  EXPECT_EQ(mesh->vertexUploadCount(), 1);
  mesh->SetText("B");
  RunFrames(1);
  EXPECT_EQ(mesh->vertexUploadCount(), 2);
}

TEST_F(ArchedTextTest, AFlatCurveLeavesOneLineAndLaysFurtherLinesAlongIt) {
  ArchedText* arched = Make("ab\ncd");
  arched->vertexCurve = engine::AnimationCurve::Constant(0, 1, 0);
  // This second mesh gives the unbent positions for comparison. It sits on no object, so its
  // layout is built by an explicit ForceMeshUpdate.
  engine::TextMesh straight;
  straight.SetText("ab\ncd");
  straight.ForceMeshUpdate();
  RunFrames(1);
  const auto& v = mesh->textInfo().vertices;
  const auto& s = straight.textInfo().vertices;
  // Each character has four vertices, so indices 0 to 7 cover "a" and "b".
  for (size_t i = 0; i < 8; ++i) {  // the first line is unchanged
    EXPECT_NEAR(v[i].x, s[i].x, 1e-4f) << i;
    EXPECT_NEAR(v[i].y, s[i].y, 1e-4f) << i;
  }
  // "c" follows "b" on the first line by the straight distance between their anchors.
  const float ab = 0.6f;
  // The anchor of "b" is at (0.85, 0) and that of "c" at (0.25, -1.2) in the straight layout,
  // which makes the distance √1.8, about 1.342.
  const float bc = std::sqrt(0.6f * 0.6f + 1.2f * 1.2f);
  // The line break takes up a character slot too, so "c" is the fourth character and starts at
  // vertex 12. Its left edge lands at 0.6 + 1.342 = 1.942, at the height of the first line.
  EXPECT_NEAR(v[12].y, 0.0f, 1e-4f);
  EXPECT_NEAR(v[12].x, ab + bc, 1e-4f);
}

TEST_F(ArchedTextTest, AlignmentOffsets) {
  // A rising line: the arc is shorter in x than the straight text.
  ArchedText* arched = Make("abc");
  arched->vertexCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  arched->hAlignment = engine::TextAlignment::Right;
  arched->vAlignment = ArchedText::TextVAlignment::Top;
  RunFrames(1);
  const auto& v = mesh->textInfo().vertices;
  // Each step moves 0.6 along 45 degrees: the last anchor at x = 0.25 + 1.2 / √2.
  const float lastP = 0.25f + 1.2f / std::sqrt(2.0f);
  // Right alignment moves the whole text until the last anchor is back where the straight text has
  // it, at 1.45. The arc ends at about 1.099, so the shift is about 0.351.
  const float dx = (0.25f + 1.2f) - lastP;
  // Top alignment lowers the text until its highest anchor is level with the first one, here by
  // about 0.849.
  const float dy = 0.0f - 1.2f / std::sqrt(2.0f);  // first anchor y - highest y
  Vector3 firstBottomLeft = Vector3(0.25f, 0, 0) + engine::Quaternion::Euler(0, 0, 45) * Vector3(-0.25f, 0, 0);
  // (the 0.0001 difference step of the tangent leaves float noise of about 1e-4)
  EXPECT_NEAR(v[0].x, firstBottomLeft.x + dx, 1e-3f);
  EXPECT_NEAR(v[0].y, firstBottomLeft.y + dy, 1e-3f);
}

// With no characters there is nothing to bend, and the component must return before it uploads
// vertices.
TEST_F(ArchedTextTest, EmptyTextIsLeftAlone) {
  Make("");
  RunFrames(1);
  EXPECT_EQ(mesh->vertexUploadCount(), 0);
}

TEST_F(WidgetsTest, CameraFollowersAndLookers) {
  camera->transform()->SetPosition({0, 1.5f, 0});
  camera->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<CameraConstraint>();
  panel->transform()->SetPosition({0, 0, 5});
  RunFrames(1);
  EXPECT_EQ(panel->mainCamera.get(), camera->transform());
  // The panel approaches the camera with damping, hence three seconds of frames and a tolerance of
  // 0.01. It ends at the camera's own position and takes over its yaw of 90 degrees, so it faces
  // +x.
  RunSeconds(3);
  EXPECT_NEAR(Vector3::Distance(panel->transform()->position(), {0, 1.5f, 0}), 0.0f, 1e-2f);
  EXPECT_NEAR(panel->transform()->forward().x, 1.0f, 1e-3f);

  auto* looker = engine::GameObject::Create("Looker")->AddComponent<LookAtPlayerCamera>();
  looker->transform()->SetPosition({0, 1.5f, 3});
  RunFrames(2);
  // The looker stands at z = 3 at the camera's height, so facing the camera at z = 0 means looking
  // along -z.
  EXPECT_NEAR(looker->transform()->forward().z, -1.0f, 1e-4f);

  auto* service = engine::GameObject::Create("Service")->AddComponent<JustCameraLookAtService>();
  service->transform()->SetPosition({3, 0, 0});
  RunFrames(2);
  // No object called RightEyeAnchor exists yet, so the reference stays empty. The service keeps
  // looking by name in later frames and finds an anchor that appears late; from (3, 0, 0) the
  // origin then lies along -x.
  EXPECT_FALSE(service->cameraAnchor);
  auto* eye = engine::GameObject::Create("RightEyeAnchor");
  eye->transform()->SetPosition({0, 0, 0});
  RunFrames(2);
  EXPECT_EQ(service->cameraAnchor.get(), eye);
  EXPECT_NEAR(service->transform()->forward().x, -1.0f, 1e-4f);
}

TEST_F(WidgetsTest, SmoothDampNeverOvershoots) {
  Vector3 velocity;
  Vector3 p{0, 0, 0};
  for (int i = 0; i < 200; ++i) {
    // The velocity is passed by reference and carries the motion from call to call, so a follower
    // has to keep it between frames. 200 steps are about 2.8 s, more than nine times the smoothing
    // time of 0.3 s.
    p = CameraConstraint::SmoothDamp(p, {1, 0, 0}, velocity, 0.3f, 1.0f / 72);
    ASSERT_LE(p.x, 1.0f + 1e-6f);
  }
  EXPECT_NEAR(p.x, 1.0f, 1e-3f);
  // A time step of zero, as in a frame at time scale 0, must return the current position
  // unchanged.
  Vector3 still = CameraConstraint::SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 0.3f, 0.0f);
  EXPECT_EQ(still, Vector3(0, 0, 0));
}

// Stands in for the pause board and counts the two halves of the manual's return: ShowAllButtons
// when hiding begins, EnableAllButtons when the panel is gone.
class TestMenu : public engine::Component, public MenuButtonsOwner {
 public:
  int shown = 0, enabled = 0;
  void ShowAllButtons() override { ++shown; }
  void EnableAllButtons() override { ++enabled; }
};

class ManualTest : public WidgetsTest {
 protected:
  // Init comes last, because it picks a picture from the sprite fields and sets up the cancel
  // button through the references assigned above it.
  void SetUp() override {
    WidgetsTest::SetUp();
    menu = engine::GameObject::Create("PauseBoard")->AddComponent<TestMenu>();
    auto* go = engine::GameObject::Create("Manual");
    manual = go->AddComponent<Manual>();
    manual->singlePlayPauseUI = menu;
    // The loop runs over the addresses of the three sprite references, so each field gets a child
    // sprite of its own.
    for (auto* ref : {&manual->manualImage, &manual->manualFrame, &manual->manualBg})
      *ref = engine::GameObject::Create("Sprite", go->transform())->AddComponent<engine::SpriteRenderer>();
    auto* cancelObject = engine::GameObject::Create("Cancel", go->transform());
    cancel = cancelObject->AddComponent<DialogButtonView>();
    cancel->animator = cancelObject->AddComponent<engine::Animator>();
    manual->cancelButtonInManualImageBg = cancelObject->AddComponent<engine::SpriteRenderer>();
    manual->cancelButtonInManual = cancel;
    manual->spriteQuestOrRiftJp = std::make_shared<engine::Sprite>("QuestJp");
    manual->spritePsOrSteamJp = std::make_shared<engine::Sprite>("PadJp");
    manual->Init();
  }
  TestMenu* menu = nullptr;
  Manual* manual = nullptr;
  DialogButtonView* cancel = nullptr;
};

TEST_F(ManualTest, InitChoosesThePictureAndHides) {
  EXPECT_EQ(manual->manualImage->sprite->name, "QuestJp");
  EXPECT_FALSE(manual->gameObject()->activeSelf());
  // The cancel button's animator has to run on unscaled time, since the manual opens while the
  // game is paused at time scale 0.
  EXPECT_EQ(cancel->animator->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
  // Init reads the headset afresh on each call, so a second run after the change swaps the
  // picture.
  gameManager->currentHMDDevice = HMDDeivceType::Steam;
  manual->Init();
  EXPECT_EQ(manual->manualImage->sprite->name, "PadJp");
}

// With the time scale at 0, nothing here would move on scaled time. The fade in is half way at
// 0.25 s and complete by 0.55 s, when the cancel button goes from Wait to Open.
TEST_F(ManualTest, ShowFadeHideAndReturnOnUnscaledTime) {
  menu->enabled = 0;  // Init's hiding does not count
  engine::Time::SetTimeScale(0);  // a paused race
  manual->Show();
  EXPECT_TRUE(manual->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(manual->manualBg->color.a, 0.0f);
  EXPECT_EQ(cancel->CurrentState(), DialogButtonView::State::Wait);
  RunSeconds(0.25);
  EXPECT_GT(manual->alphaNum, 0.0f);
  EXPECT_LT(manual->alphaNum, 1.0f);
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(manual->alphaNum, 1.0f);
  EXPECT_FLOAT_EQ(manual->manualImage->color.a, 1.0f);
  EXPECT_EQ(cancel->CurrentState(), DialogButtonView::State::Open);

  manual->Hide();
  EXPECT_EQ(menu->shown, 1);  // at once
  EXPECT_EQ(cancel->CurrentState(), DialogButtonView::State::Close);
  // After Hide the fade out is finished by 0.55 s, but the panel stays on at 1.65 s and is off by
  // 1.80 s. EnableAllButtons must wait for that moment, so the menu cannot be used while the
  // manual is still there.
  RunSeconds(0.55);
  EXPECT_FLOAT_EQ(manual->alphaNum, 0.0f);
  EXPECT_TRUE(manual->gameObject()->activeSelf());
  RunSeconds(1.1);
  EXPECT_TRUE(manual->gameObject()->activeSelf());
  EXPECT_EQ(menu->enabled, 0);
  RunSeconds(0.15);
  EXPECT_FALSE(manual->gameObject()->activeSelf());
  EXPECT_EQ(menu->enabled, 1);
  EXPECT_FALSE(cancel->gameObject()->activeSelf());
  EXPECT_EQ(cancel->CurrentState(), DialogButtonView::State::Wait);
  // The time scale is static state, so it goes back to 1 for whatever runs next.
  engine::Time::SetTimeScale(1);
}

// Switching the panel off during the fade has to end the sequence and give the buttons back
// exactly once. The extra second at the end shows that neither the fade nor a second return
// follows later.
TEST_F(ManualTest, SwitchingThePanelOffReturnsAtOnce) {
  menu->enabled = 0;
  manual->Show();
  RunSeconds(0.2);
  manual->gameObject()->SetActive(false);
  EXPECT_EQ(menu->enabled, 1);
  EXPECT_FALSE(manual->sequenceShow);
  RunSeconds(1);
  EXPECT_LT(manual->alphaNum, 1.0f);  // the fade was killed, not completed
  EXPECT_EQ(menu->enabled, 1);
}

TEST_F(WidgetsTest, TheLogoVoicePlaysOneOfSevenClipsEachTimeItShows) {
  const std::map<int, IS_GameInstance_AC_Enum> table = {
      {1, IS_GameInstance_AC_Enum::VOD_KORVEX_Mirt},    {2, IS_GameInstance_AC_Enum::VOD_KORVEX_Pelva},
      {3, IS_GameInstance_AC_Enum::VOD_KORVEX_Orvy},    {4, IS_GameInstance_AC_Enum::VOD_KORVEX_Selka},
      {5, IS_GameInstance_AC_Enum::VOD_KORVEX_Brisca},  {6, IS_GameInstance_AC_Enum::VOD_KORVEX_Tamarika},
      {7, IS_GameInstance_AC_Enum::VOD_KORVEX_Gretbot},
  };
  for (auto [r, clip] : table) EXPECT_EQ(KORVEXLogoVoicePlayer::VoiceFor(r), clip) << r;
  // The audio queue stores clips as plain integers, so two of the enum's numeric values are fixed
  // here as well.
  EXPECT_EQ(static_cast<int>(KORVEXLogoVoicePlayer::VoiceFor(1)), 4);
  EXPECT_EQ(static_cast<int>(KORVEXLogoVoicePlayer::VoiceFor(3)), 10);

  engine::Random::InitState(1234);
  auto* go = engine::GameObject::Create("Logo");
  go->AddComponent<KORVEXLogoVoicePlayer>();
  // The loop starts at 1 because adding the component to an active object already played one clip;
  // 699 further showings make 700.
  for (int i = 1; i < 700; ++i) {
    go->SetActive(false);
    go->SetActive(true);
  }
  ASSERT_EQ(audio->seQueue.size(), 700u);
  std::map<int, int> counts;
  for (const auto& se : audio->seQueue) {
    ++counts[se.id];
    EXPECT_FLOAT_EQ(se.volume, 0.5f);
    EXPECT_FALSE(se.is3D);
  }
  ASSERT_EQ(counts.size(), 7u);
  // The even share is 700 / 7 = 100, with a standard deviation of about 9.3, so 35 leaves wide
  // room. The fixed seed makes the draw repeatable.
  for (auto [id, n] : counts) EXPECT_NEAR(n, 100, 35) << id;
}

}  // namespace
