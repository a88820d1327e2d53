// The development cameras and the flight parameter panel: the keyboard camera, the trigger
// fly camera, the orbit camera, and the panel's buttons pressed with the right hand's ray and
// trigger in the shipped cameras scene.
#include <gtest/gtest.h>

#include <cmath>

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "debug/tools/MoveCamera.h"
#include "debug/tools/PVCameraController.h"
#include "debug/tools/ParamSelectUILevel.h"
#include "debug/tools/ParamSelectUIManager.h"
#include "debug/tools/TrackingCamera.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Keyboard.h"
#include "engine/render/TextMesh.h"
#include "engine/vr/VRRuntime.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/status/FlightStatusManager.h"
#include "support/EngineFixture.h"
#include "tests/debug/tools/DevSceneFixture.h"

namespace {

using engine::KeyCode;
using engine::Keyboard;
using engine::Vector3;
using P = ParamSelectUIObject::RaceParameter;
using L = ParamSelectUIObject::Level;

// These tests build their few objects by hand and load no scene, so each camera's result depends
// only on the values set in the test.
class CamerasTest : public testing_support::EngineFixture {};

// Yaw sits under the rig and pitch under yaw. The camera script moves the rig itself, but takes
// the direction from the pitch transform.
TEST_F(CamerasTest, TheKeyboardCameraMovesInThePitchsFrameAndShiftDoubles) {
  engine::GameObject* rig = engine::GameObject::Create("Rig");
  rig->transform()->SetPosition({1, 2, 3});
  engine::GameObject* yaw = engine::GameObject::Create("VerRot", rig->transform());
  engine::GameObject* pitch = engine::GameObject::Create("HorRot", yaw->transform());
  // A quarter turn about y separates the pitch's axes from the world's: its forward becomes world
  // +x and its right becomes world -z. Movement along the rig's own axes would therefore fail the
  // cases below.
  yaw->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  auto* pv = rig->AddComponent<PVCameraController>();
  pv->verRot = engine::Ref<engine::Transform>(yaw->transform());
  pv->horRot = engine::Ref<engine::Transform>(pitch->transform());
  struct Case {
    std::vector<KeyCode> keys;
    Vector3 moved;  // in world space: the pitch faces +x
  };
  // One frame moves one unit, or two with Shift. W gives +x, D with Shift gives -2 along z, and A
  // gives +1 along z; W and S held together cancel out.
  const Case cases[] = {
      {{}, {0, 0, 0}},
      {{KeyCode::W, KeyCode::S}, {0, 0, 0}},
      {{KeyCode::W}, {1, 0, 0}},
      {{KeyCode::W, KeyCode::LeftShift}, {2, 0, 0}},
      {{KeyCode::D, KeyCode::LeftShift}, {0, 0, -2}},
      {{KeyCode::A}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The rig is not put back between cases, so each move is measured from where the last one
    // ended.
    const Vector3 before = rig->transform()->position();
    for (KeyCode k : c.keys) Keyboard::Press(k);
    RunFrames(1);
    Keyboard::ReleaseAll();
    EXPECT_LT((rig->transform()->position() - before - c.moved).magnitude(), 1e-4f) << c.keys.size() << " keys";
  }
  // The right mouse button turns yaw by Mouse X and pitch by minus Mouse Y; P prints the pose.
  Keyboard::PressMouseButton(engine::MouseButton::Right);
  // Yaw starts at 90 and gains 10, giving 100. Pitch starts at 0 and loses 5, and the resulting -5
  // reads back as 355 because Euler angles are reported from 0 to 360.
  Keyboard::MoveMouse(10, 5);
  Keyboard::Press(KeyCode::P);
  RunFrames(1);
  EXPECT_NEAR(yaw->transform()->localEulerAngles().y, 100.0f, 1e-3f);
  EXPECT_NEAR(pitch->transform()->localEulerAngles().x, 355.0f, 1e-3f);
  EXPECT_TRUE(log.ContainsSubstring("PVカメラの座標出力　Position:("));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "printed as an error line";
}

TEST_F(CamerasTest, TheTriggerFlyCameraAddsItsControls) {
  using engine::VRButton;
  using engine::VRHand;
  using engine::VRRuntime;
  struct Case {
    std::vector<std::pair<VRButton, VRHand>> held;
    float speed;
  };
  // The speeds are sums. The left index trigger gives 30 and the right one 10 more, hence 40 for
  // both; the left hand trigger gives -30 and so cancels the left index trigger. The right index
  // and right hand triggers together give 20, 10 from each.
  const Case cases[] = {
      {{}, 0},
      {{{VRButton::IndexTrigger, VRHand::Left}}, 30},
      {{{VRButton::IndexTrigger, VRHand::Left}, {VRButton::IndexTrigger, VRHand::Right}}, 40},
      {{{VRButton::IndexTrigger, VRHand::Left}, {VRButton::HandTrigger, VRHand::Left}}, 0},
      {{{VRButton::HandTrigger, VRHand::Left}}, -30},
      {{{VRButton::IndexTrigger, VRHand::Right}, {VRButton::HandTrigger, VRHand::Right}}, 20},
  };
  engine::GameObject* rig = engine::GameObject::Create("MoveRig");
  engine::GameObject* eye = engine::GameObject::Create("Eye", rig->transform());
  auto* move = rig->AddComponent<MoveCamera>();
  move->eyeAnchor = engine::Ref<engine::Transform>(eye->transform());
  for (const Case& c : cases) {
    // Button states are held by the runtime and not by the test's objects, so they are cleared
    // before each case; otherwise one row's buttons would add to the next row's speed.
    VRRuntime::ReleaseAll();
    for (auto [button, hand] : c.held) VRRuntime::SetButton(button, hand, true);
    const Vector3 before = rig->transform()->position();
    RunFrames(1);
    EXPECT_FLOAT_EQ(MoveCamera::Speed(), c.speed) << c.held.size() << " held";
    // Speed is in units a second, so one frame moves the rig by speed times frame length. The eye
    // is not turned, so the whole movement lies along z.
    EXPECT_NEAR(rig->transform()->position().z - before.z, c.speed * static_cast<float>(kFrame), 1e-4f);
  }
  VRRuntime::ReleaseAll();
}

TEST_F(CamerasTest, TheOrbitStandsAroundItsTargetAndANegativeRadiusCrossesOver) {
  engine::GameObject* target = engine::GameObject::Create("Target");
  target->transform()->SetPosition({10, 0, 5});
  engine::GameObject* camera = engine::GameObject::Create("Orbit");
  // The camera starts switched off so that the activeSelf check below shows Init switching it on.
  camera->SetActive(false);
  auto* orbit = camera->AddComponent<TrackingCamera>();
  orbit->rollAngle = 0;
  orbit->rollRadius = 4;
  orbit->differencePositionY = 2;
  // Init places the camera at once, with no frame run in between. At angle 0 the radius lies along
  // +x: 10 + 4 is 14, the height is 0 + 2, and z stays at the target's 5.
  orbit->Init(target);
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_LT((camera->transform()->position() - Vector3{14, 2, 5}).magnitude(), 1e-4f);
  // Both vectors have length one, so their dot product is 1 only when the camera faces the target
  // exactly.
  EXPECT_GT(Vector3::Dot(camera->transform()->forward(), (target->transform()->position() - camera->transform()->position()).normalized()),
            0.9999f)
      << "it looks at the target";
  // The new radius takes effect on the next frame without another Init: 10 - 4 is 6, straight
  // across the target from the first position.
  orbit->rollRadius = -4;
  RunFrames(1);
  EXPECT_LT((camera->transform()->position() - Vector3{6, 2, 5}).magnitude(), 1e-4f);
  // Right Arrow turns it 1350 degrees a second (15 x 90).
  Keyboard::Press(KeyCode::RightArrow);
  // The angle was 0 and the key is held for both frames, so the expected value is two frames'
  // worth of turning.
  RunFrames(2);
  Keyboard::ReleaseAll();
  EXPECT_NEAR(orbit->rollAngle, 1350.0f * static_cast<float>(kFrame) * 2, 0.05f);
}

// Stepped is a static function of its arguments, so the cases run without a fixture, a scene or a
// panel.
TEST(ParamPanelSteps, EachStepKeepsItsOwnBoundOnly) {
  struct Case {
    P parameter;
    L level;
    bool large;
    float from, to;
  };
  // The large step is ten times the small one. Speed steps by 1: 95 + 10 stops at 99, and 5 - 10
  // stops at 1. The other two step by 0.01. ACC runs backwards: DOWN raises the number, so 9.95 +
  // 0.1 stops at 10, and UP lowers it to no less than 0.01. CTRL goes up to 5 and down to 0.01.
  // NON leaves the value as it is.
  const Case cases[] = {
      {P::SPD, L::UP, true, 95, 99},      {P::SPD, L::UP, false, 40, 41},      {P::SPD, L::DOWN, true, 5, 1},
      {P::SPD, L::DOWN, false, 120, 119},  // no bound on the other side
      {P::ACC, L::DOWN, true, 9.95f, 10},  {P::ACC, L::UP, false, 0.01f, 0.01f}, {P::ACC, L::UP, true, 2.5f, 2.4f},
      {P::CTRL, L::DOWN, false, 0.01f, 0.01f}, {P::CTRL, L::UP, true, 4.95f, 5}, {P::CTRL, L::UP, false, 1, 1.01f},
      {P::NON, L::UP, true, 7, 7},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ParamSelectUIManager::Stepped(c.parameter, c.level, c.large, c.from), c.to, 1e-5f)
        << engine::EnumName(c.parameter) << " " << engine::EnumName(c.level) << (c.large ? " x10 " : " ") << c.from;
}

class CamerasSceneRun : public testing_support::DevSceneFixture {
 protected:
  // Points the right controller's ray at the object from half a metre before it.
  void PointRightHandAt(engine::GameObject* target) {
    // A controller pose is given relative to the anchor's parent, while the target is known in
    // world space. The half-metre offset and the look direction are worked out in the world first,
    // then converted into the parent's frame, so the ray still hits when the player rig is moved
    // or turned. Without a parent the world values are used directly.
    engine::Transform* anchor = engine::VRRuntime::RightHandAnchor();
    ASSERT_NE(anchor, nullptr);
    engine::Transform* space = anchor->parent();
    const Vector3 to = target->transform()->position();
    const Vector3 from = to - Vector3{0, 0, 0.5f};
    const engine::Quaternion world = engine::Quaternion::LookRotation(to - from);
    const engine::Quaternion local = space ? engine::Quaternion::Inverse(space->rotation()) * world : world;
    engine::VRRuntime::SetControllerPose(engine::VRHand::Right, space ? space->InverseTransformPoint(from) : from, local);
  }
  // The trigger is held for one frame and let go for one, so that a second pull counts as a new
  // press and the panel has had frames in which to react.
  void PullRightTrigger() {
    engine::VRRuntime::SetButton(engine::VRButton::IndexTrigger, engine::VRHand::Right, true);
    RunFrames(1);
    engine::VRRuntime::SetButton(engine::VRButton::IndexTrigger, engine::VRHand::Right, false);
    RunFrames(1);
  }
  // The same button names occur in more than one row, so the row is found first and the button
  // among its children. A missing row or button gives null.
  engine::GameObject* Button(const char* row, const char* name) {
    engine::GameObject* r = engine::GameObject::Find(row);
    engine::Transform* b = r ? r->transform()->Find(name) : nullptr;
    return b ? b->gameObject() : nullptr;
  }
};

TEST_F(CamerasSceneRun, ThePanelShowsWhilePointingAndItsButtonsTuneTheBroom) {
  StartOnScene("DevCameras");
  auto* manager = engine::FindObjectOfType<ParamSelectUIManager>();
  auto* status = engine::FindObjectOfType<FlightStatusManager>();
  auto* player = engine::FindObjectOfType<PlayerStatus>();
  ASSERT_TRUE(manager && status && player);
  ASSERT_TRUE(manager->childObject);
  // The panel is still hidden here, so the searches pass true to take in inactive objects as well.
  EXPECT_EQ(engine::FindObjectsOfType<ParamSelectUIObject>(true).size(), 12u);
  EXPECT_EQ(engine::FindObjectsOfType<ParamSelectUILevel>(true).size(), 3u);
  for (auto* b : engine::FindObjectsOfType<ParamSelectUIObject>(true)) {
    EXPECT_TRUE(ParamSelectUIManager::IsButtonName(b->gameObject()->name())) << b->gameObject()->name();
    EXPECT_EQ(b->gameObject()->layer(), 5);
  }
  EXPECT_NE(engine::FindObjectOfType<PVCameraController>(), nullptr);
  ASSERT_NE(engine::FindObjectOfType<MoveCamera>(), nullptr);
  EXPECT_TRUE(engine::FindObjectOfType<MoveCamera>()->eyeAnchor);
  EXPECT_FALSE(manager->childObject->activeSelf());

  // The panel follows the player's type: UI brings it up on the next frame, and the change back to
  // Move at the end hides it again.
  player->PlayerTypeChange(PlayerStatus::playerTypeList::UI);
  RunFrames(1);
  ASSERT_TRUE(manager->childObject->activeSelf());
  const float speed = status->baseMaxSpeed;
  engine::GameObject* up10 = Button("Row_SPD", "LevelUp10");
  ASSERT_NE(up10, nullptr);
  PointRightHandAt(up10);
  // The new controller pose gets two frames to reach the ray and the button under it before the
  // trigger is pulled.
  RunFrames(2);
  PullRightTrigger();
  // The expected value repeats the panel's upper bound, so the check holds whatever speed the
  // broom starts with: 80 would give 90, and 95 would give 99.
  EXPECT_FLOAT_EQ(status->baseMaxSpeed, std::min(speed + 10.0f, 99.0f));
  engine::GameObject* label = engine::GameObject::Find("Row_SPD")->transform()->Find("Value")->gameObject();
  // The label has to follow the status value and not the button: its text is compared with the
  // speed as it now stands.
  EXPECT_EQ(label->GetComponent<engine::TextMesh>()->text(), engine::ToText(status->baseMaxSpeed));

  const float handling = status->baseHandling;
  PointRightHandAt(Button("Row_CTRL", "LevelDown"));
  RunFrames(2);
  PullRightTrigger();
  // The small button takes off 0.01, and a broom already at 0.01 stays there.
  EXPECT_NEAR(status->baseHandling, std::max(handling - 0.01f, 0.01f), 1e-5f);

  player->PlayerTypeChange(PlayerStatus::playerTypeList::Move);
  RunFrames(1);
  EXPECT_FALSE(manager->childObject->activeSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Errors();
}

// The label writes its text only when the value it watches changes. Starting at 1 counts as no
// change, so the text set beforehand survives the first two frames.
TEST_F(CamerasTest, ALabelStartingAtOneKeepsItsTextUntilTheValueChanges) {
  auto* status = engine::GameObject::Create("Status")->AddComponent<FlightStatusManager>();
  status->SetEnabled(false);  // it holds the values only; its own start would set them from the broom
  status->baseHandling = 1.0f;
  engine::GameObject* label = engine::GameObject::Create("Label");
  label->AddComponent<engine::TextMesh>()->SetText("CTRL");
  auto* level = label->AddComponent<ParamSelectUILevel>();
  level->raceParameter = P::CTRL;
  RunFrames(2);
  EXPECT_EQ(label->GetComponent<engine::TextMesh>()->text(), "CTRL");
  // 1.25 has an exact binary form, so the label's text can be compared exactly.
  status->baseHandling = 1.25f;
  RunFrames(1);
  EXPECT_EQ(label->GetComponent<engine::TextMesh>()->text(), "1.25");
}

}  // namespace
