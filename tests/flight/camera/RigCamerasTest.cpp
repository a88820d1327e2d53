/*
 * Tests the components that hang on the player's camera rig, using a head with a main camera and a
 * second camera below it. CameraSwitch shares the 32 layers between the two cameras, and the tests
 * ask for each layer which of them draws it. The others check a board that turns towards a target,
 * cloth that is reset when the application focus changes, and a capsule that follows the head.
 * These work once per frame or on a focus event, so the tests first move objects and then run
 * frames.
 */
#include <gtest/gtest.h>

#include "core/sceneflow/SceneHooks.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Cloth.h"
#include "engine/physics/CapsuleCollider.h"
#include "flight/camera/CameraFollowCollider.h"
#include "flight/camera/CameraSwitch.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/camera/HorizontalLookAtConstraint.h"
#include "flight/camera/ResetClothOnFocusChanged.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A layer is drawn when its bit is set in the mask and the camera is enabled. For layer 18 the bit
// is 1 << 18, and a disabled camera draws nothing whatever its mask says.
bool Draws(const Camera& cam, int layer) { return cam.enabled() && (cam.cullingMask & (1 << layer)) != 0; }

class RigCamerasTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* head = GameObject::Create("CenterEyeAnchor");
    // The tag is what makes this the main camera for components that look one up.
    head->SetTag("MainCamera");
    mainCam = head->AddComponent<Camera>();
    GameObject* ui = GameObject::Create("UICamera", head->transform());
    // The second camera starts on an inactive object, so multi-camera mode has to activate the
    // object as well as enable the camera.
    ui->SetActive(false);
    uiCam = ui->AddComponent<Camera>();
    cameraSwitch = head->AddComponent<CameraSwitch>();
    cameraSwitch->mainCameara = mainCam;
    cameraSwitch->uiCameara = uiCam;
  }
  Camera* mainCam = nullptr;
  Camera* uiCam = nullptr;
  CameraSwitch* cameraSwitch = nullptr;
};

TEST_F(RigCamerasTest, SingleCameraDrawsEverythingButLayer18) {
  // Going through the other mode first gives single mode something to undo: masks, clip planes and
  // the enabled second camera.
  cameraSwitch->SetCameraMode(CameraSwitch::CameraMode::MultiCamera);
  cameraSwitch->SetCameraMode(CameraSwitch::CameraMode::SingleCamera);
  EXPECT_EQ(mainCam->cullingMask, ~(1 << 18));
  EXPECT_FLOAT_EQ(mainCam->nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(mainCam->farClipPlane, 5000.0f);
  EXPECT_FALSE(uiCam->enabled());
  // Asks both cameras about each bit of the mask, so a layer drawn by the second camera alone
  // would be noticed too.
  for (int layer = 0; layer < 32; ++layer) {
    bool drawn = Draws(*mainCam, layer) || Draws(*uiCam, layer);
    EXPECT_EQ(drawn, layer != 18) << "layer " << layer;
  }
}

// Layers 5, 13, 14 and 18 go to the second camera and the rest to the main one. Checking both
// cameras for every layer shows that none is drawn twice or left out.
TEST_F(RigCamerasTest, MultiCameraGivesTheNearAndInterfaceLayersToTheSecondCamera) {
  cameraSwitch->SetCameraMode(CameraSwitch::CameraMode::MultiCamera);
  EXPECT_FLOAT_EQ(mainCam->nearClipPlane, 0.5f);
  EXPECT_FLOAT_EQ(mainCam->farClipPlane, 7000.0f);
  EXPECT_TRUE(uiCam->gameObject()->activeSelf());
  EXPECT_TRUE(uiCam->enabled());
  for (int layer = 0; layer < 32; ++layer) {
    bool second = layer == 5 || layer == 13 || layer == 14 || layer == 18;
    EXPECT_EQ(Draws(*uiCam, layer), second) << "layer " << layer;
    EXPECT_EQ(Draws(*mainCam, layer), !second) << "layer " << layer;
  }
}

TEST_F(RigCamerasTest, AnUnknownModeChangesNothingAndTheSceneChangeResetsToSingle) {
  cameraSwitch->SetCameraMode(CameraSwitch::CameraMode::MultiCamera);
  int mask = mainCam->cullingMask;
  // The value 7 names no mode. The switch is in multi mode at this point, so falling back to
  // single mode would change the mask and be caught.
  cameraSwitch->SetCameraMode(static_cast<CameraSwitch::CameraMode>(7));
  EXPECT_EQ(mainCam->cullingMask, mask);

  // Calls through the base type, which knows nothing of the two cameras, and must still reach this
  // switch.
  BaseCameraSwitch* hook = cameraSwitch;
  hook->ResetToSingleCamera();
  EXPECT_EQ(mainCam->cullingMask, ~(1 << 18));
  EXPECT_FALSE(uiCam->enabled());
}

// The height difference is dropped before turning. A target at (10, 5, 0) counts as (10, 0, 0), so
// forward becomes +x with no tilt, and (0, -3, -4) gives -z.
TEST_F(RigCamerasTest, LookAtTurnsOnlyAboutTheVerticalAxis) {
  GameObject* board = GameObject::Create("Board");
  board->transform()->SetPosition({0, 0, 0});
  auto* look = board->AddComponent<HorizontalLookAtConstraint>();
  GameObject* target = GameObject::Create("Target");
  look->target = target->transform();

  target->transform()->SetPosition({10, 5, 0});
  RunFrames(1);
  Vector3 f = board->transform()->forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.y, 0, 1e-5);
  EXPECT_NEAR(board->transform()->up().y, 1, 1e-5);

  target->transform()->SetPosition({0, -3, -4});
  RunFrames(1);
  EXPECT_NEAR(board->transform()->forward().z, -1, 1e-5);

  // Straight above: the flattened direction is zero and the look gives no turn.
  target->transform()->SetPosition({0, 8, 0});
  RunFrames(1);
  // The board faced -z after the previous step, so identity shows that the rotation is written
  // anew and not just left alone.
  EXPECT_EQ(board->transform()->rotation(), Quaternion::identity());
}

TEST_F(RigCamerasTest, LookAtFallsBackToTheMainCameraOrStaysEmpty) {
  // The board stands at the origin, so a camera at x = -2 must turn its forward to -x once it has
  // been picked as the target.
  mainCam->transform()->SetPosition({-2, 1.5f, 0});
  auto* look = GameObject::Create("Board")->AddComponent<HorizontalLookAtConstraint>();
  RunFrames(1);
  ASSERT_TRUE(look->target);
  EXPECT_EQ(look->target.get(), mainCam->transform());
  EXPECT_NEAR(look->transform()->forward().x, -1, 1e-5);

  // With its object inactive, the main camera is no longer found. The constraint must then run its
  // frames without a target.
  mainCam->gameObject()->SetActive(false);
  auto* lonely = GameObject::Create("Lonely")->AddComponent<HorizontalLookAtConstraint>();
  RunFrames(2);
  EXPECT_FALSE(lonely->target);
}

TEST_F(RigCamerasTest, EveryFocusChangeResetsEveryCloth) {
  GameObject::Create("Watcher")->AddComponent<ResetClothOnFocusChanged>();
  RunFrames(1);
  Engine::SetApplicationFocus(false);
  EXPECT_FALSE(log.Contains("Reset Cloth")) << "nothing to reset, nothing written";

  auto* cape = GameObject::Create("Cape")->AddComponent<Cloth>();
  auto* skirt = GameObject::Create("Skirt")->AddComponent<Cloth>();
  // Focus was already off from the call above, and this repeat still counts as a change: together
  // with the next call it gives each cloth two resets.
  Engine::SetApplicationFocus(false);
  Engine::SetApplicationFocus(true);
  EXPECT_EQ(cape->resetCount(), 2);
  EXPECT_EQ(skirt->resetCount(), 2);
  int lines = 0;
  // Adds 1 for each matching text. Two cloths and two focus calls give two lines, so the log gets
  // one line per focus call, not one per cloth.
  for (auto& t : log.Texts()) lines += t == "Reset Cloth";
  EXPECT_EQ(lines, 2);
}

TEST_F(RigCamerasTest, TheCapsuleFollowsTheHeadInTheSameFrame) {
  // The player status follows the main camera, the rig's head.
  GameObject* head = mainCam->gameObject();
  head->transform()->SetLocalPosition({0, 1.6f, 0});
  GameObject* playerObject = GameObject::Create("Player");
  // Kept inactive while it is put together, so the components wake only after the offset and the
  // player status are set.
  playerObject->SetActive(false);
  auto* status = playerObject->AddComponent<PlayerStatus>();
  auto* capsule = playerObject->AddComponent<CapsuleCollider>();
  auto* follow = playerObject->AddComponent<CameraFollowCollider>();
  follow->vec = {0, -0.8f, 0.1f};
  follow->playerStatus = status;
  playerObject->SetActive(true);
  RunFrames(1);
  ASSERT_EQ(status->headTransform.get(), head->transform());
  EXPECT_EQ(follow->coll.get(), capsule);
  // The centre is the head position plus the offset: 1.6 - 0.8 = 0.8 in height and 0 + 0.1 in
  // depth.
  EXPECT_NEAR(capsule->center.y, 0.8f, 1e-5);
  EXPECT_NEAR(capsule->center.z, 0.1f, 1e-5);

  head->transform()->SetLocalPosition({0.3f, 1.6f, 0});
  // One frame must be enough. A capsule trailing the head by a frame would still be at x = 0.
  RunFrames(1);
  EXPECT_NEAR(capsule->center.x, 0.3f, 1e-5);
  EXPECT_EQ(follow->totalVec, capsule->center);
}

}  // namespace
