/*
 * Runs the VR manager and the device tracking component against the engine's loader, scenes and
 * device state, a counted number of frames at a time. A test prepares the loader or device, adds
 * the component to a new object, steps frames, then reads static state such as the eye texture
 * scale or the loaded scenes. Frame counts matter because setup and shut-down spread over frames,
 * and several checks sit exactly one frame before or after a step.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/vr/VRRuntime.h"
#include "engine/vr/XRSettings.h"
#include "flight/vr/TrackedPlayStationDevices.h"
#include "flight/vr/VRManager.h"
#include "support/EngineFixture.h"

using namespace engine;
using Korvex::PSVR::TrackedPlayStationDevices;
using Korvex::PSVR::VRManager;

namespace {

class ConsoleVRLayerTest : public testing_support::EngineFixture {
 protected:
  // The scale is static state, so it goes back to 1.0 after the base set-up. A later 1.4 or 1.2
  // must then come from the manager.
  void SetUp() override {
    EngineFixture::SetUp();
    VRRuntime::SetEyeTextureResolutionScale(1.0f);
  }
  XRLoaderManager* loader() { return XRGeneralSettings::Instance()->Manager(); }
};

TEST_F(ConsoleVRLayerTest, SetupStartsTheLoaderThenSetsTheRenderScale) {
  loader()->initializationFrames = 3;
  auto* vr = GameObject::Create("VRManager")->AddComponent<VRManager>();
  EXPECT_EQ(VRManager::instance(), vr);
  // Setup waits out the loader's three frames, starts the subsystems and yields once more before
  // it writes the scale: 1.0 after frame 3, 1.4 after frame 4.
  RunFrames(3);
  EXPECT_TRUE(loader()->isInitializationComplete());
  EXPECT_TRUE(loader()->subsystemsRunning());
  EXPECT_FLOAT_EQ(VRRuntime::eyeTextureResolutionScale(), 1.0f) << "one frame passes before the scale";
  RunFrames(1);
  EXPECT_FLOAT_EQ(VRRuntime::eyeTextureResolutionScale(), 1.4f);
}

TEST_F(ConsoleVRLayerTest, AFailedLoaderStartsNoSubsystemsButTheScaleIsStillSet) {
  loader()->initializationSucceeds = false;
  GameObject::Create("VRManager")->AddComponent<VRManager>();
  RunFrames(3);
  EXPECT_FALSE(loader()->subsystemsRunning());
  EXPECT_FLOAT_EQ(VRRuntime::eyeTextureResolutionScale(), 1.4f);
}

TEST_F(ConsoleVRLayerTest, WithoutSetupOnAwakeTheScaleWaitsForACall) {
  GameObject* go = GameObject::Create("VRManager");
  // Adding the component to an inactive object holds Awake back, so doSetupOnAwake and renderScale
  // can still be changed before it reads them.
  go->SetActive(false);
  auto* vr = go->AddComponent<VRManager>();
  vr->doSetupOnAwake = false;
  vr->renderScale = 1.2f;
  go->SetActive(true);
  RunFrames(5);
  EXPECT_FLOAT_EQ(VRRuntime::eyeTextureResolutionScale(), 1.0f);
  EXPECT_FALSE(loader()->isInitializationComplete());

  // This writes the runtime scale at once but leaves renderScale alone, so the later setup ends at
  // 1.2, not 0.8.
  vr->ChangeRenderScale(0.8f);
  EXPECT_FLOAT_EQ(VRRuntime::eyeTextureResolutionScale(), 0.8f);
  vr->BeginVRSetup();
  RunFrames(3);
  EXPECT_FLOAT_EQ(VRRuntime::eyeTextureResolutionScale(), 1.2f);
}

TEST_F(ConsoleVRLayerTest, ASecondManagerDestroysItsOwnObject) {
  auto* first = GameObject::Create("VRManager")->AddComponent<VRManager>();
  GameObject* secondObject = GameObject::Create("VRManager2");
  secondObject->AddComponent<VRManager>();
  // Ref turns false once its object is destroyed, where the raw pointer would dangle after the
  // frame.
  Ref<GameObject> second(secondObject);
  RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(VRManager::instance(), first);
}

TEST_F(ConsoleVRLayerTest, TheInstanceIsFoundInTheScenesWhenNoneIsHeld) {
  GameObject* go = GameObject::Create("VRManager");
  go->SetActive(false);
  auto* vr = go->AddComponent<VRManager>();
  EXPECT_EQ(VRManager::instance(), nullptr) << "an inactive one is not found";
  go->SetActive(true);
  EXPECT_EQ(VRManager::instance(), vr);
}

// Shut-down replaces every scene by the instance scene, with or without a finished loader.
class ConsoleVRShutdownTest : public ConsoleVRLayerTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ConsoleVRLayerTest::SetUp();
    folder = dataDir / "rig_vr_scenes";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "RigVR_Instance.json") << R"({ "objects": [ { "name": "InstanceThing" } ] })";
    std::ofstream(folder / "RigVR_Master.json")
        << R"({ "objects": [ { "name": "Head", "tag": "MainCamera", "components": [ { "type": "Camera", "fieldOfView": 90, "aspect": 2 } ] } ] })";
    SceneManager::AddSceneFolder(folder);
    // The order fixes the build indices: 0 is the instance scene that must survive, 1 the master
    // scene that shut-down unloads.
    SceneManager::SetBuildList({"RigVR_Instance", "RigVR_Master"});
  }
  std::filesystem::path folder;
};

TEST_P(ConsoleVRShutdownTest, ReturnsToTheInstanceSceneWithA60DegreeView) {
  const bool loaderFinished = GetParam();
  // With 1000 frames the loader is still busy when shut-down begins after three, which covers
  // stopping in the middle of initialization.
  loader()->initializationFrames = loaderFinished ? 1 : 1000;
  SceneManager::LoadScene("RigVR_Instance");
  auto load = SceneManager::LoadSceneAsync(1);
  RunFrames(1);
  ASSERT_TRUE(load->isDone());
  // The master scene is active when the manager's object is created, yet the manager must end up
  // in scene 0, or unloading the master would destroy it.
  SceneManager::SetActiveScene(load->scene());

  auto* vr = GameObject::Create("VRManager")->AddComponent<VRManager>();
  EXPECT_EQ(vr->gameObject()->scene()->buildIndex(), 0) << "the held manager lives where nothing unloads";
  Ref<Camera> head(Camera::main());
  ASSERT_TRUE(head);
  RunFrames(3);

  vr->BeginShutdownVR();
  // One frame in, the master scene still exists, so the camera reset from 90 degrees and aspect 2
  // can be seen before its object goes. Only a finished loader is deinitialized.
  RunFrames(1);
  ASSERT_TRUE(head);
  EXPECT_FLOAT_EQ(head->fieldOfView, 60.0f);
  EXPECT_FLOAT_EQ(head->aspect, 1.0f);
  EXPECT_EQ(loader()->deinitializeCount(), loaderFinished ? 1 : 0);

  ASSERT_TRUE(RunUntil([&] {
    auto& scenes = SceneManager::LoadedScenes();
    return scenes.size() == 1 && scenes[0]->buildIndex() == 0;
  }, 30));
  EXPECT_FALSE(head) << "the master scene is gone";
  ASSERT_NE(VRManager::instance(), nullptr);
  EXPECT_EQ(VRManager::instance(), vr);
  EXPECT_EQ(vr->gameObject()->scene(), SceneManager::GetSceneAt(0));
  EXPECT_NE(GameObject::Find("InstanceThing"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LoaderState, ConsoleVRShutdownTest, ::testing::Bool(),
    ::testing::PrintToStringParamName());

TEST_F(ConsoleVRLayerTest, DeviceTrackingWaitsForTheDeviceAndDisablesItselfOffTheConsole) {
  GameObject* pad = GameObject::Create("DualShock4");
  GameObject* go = GameObject::Create("Tracking");
  auto* tracking = go->AddComponent<TrackedPlayStationDevices>();
  tracking->deviceDualShock4.transform = pad->transform();
  RunFrames(2);
  EXPECT_FALSE(pad->activeSelf());
  EXPECT_TRUE(tracking->enabled());

  // Until a device is present the pad stays inactive and the component keeps waiting. A present
  // device with another name makes it log and disable itself.
  XRDevice::SetPresent(true);
  XRSettings::SetLoadedDeviceName("oculus display");
  RunSeconds(1.1);
  EXPECT_FALSE(tracking->enabled());
  EXPECT_TRUE(log.Contains("Tracking only works for PS4!"));
}

TEST_F(ConsoleVRLayerTest, OnTheConsoleTheDevicesRegisterInFlagOrder) {
  XRDevice::SetPresent(true);
  XRSettings::SetLoadedDeviceName("PlaystationVR");
  GameObject* go = GameObject::Create("Tracking");
  auto* tracking = go->AddComponent<TrackedPlayStationDevices>();
  // The flags combine to 5, which an enum class takes only through a cast. Each set flag starts
  // one routine on a reset, hence the count of 2 below.
  tracking->trackedDevicesType = static_cast<TrackedPlayStationDevices::TrackedDevicesType>(1 | 4);
  RunFrames(2);
  EXPECT_TRUE(tracking->enabled());
  EXPECT_FALSE(log.ContainsSubstring("Tracking only works"));
  EXPECT_EQ(tracking->RunningRoutineCount(), 0u);

  tracking->ResetDeviceTracking();
  EXPECT_EQ(tracking->RunningRoutineCount(), 2u) << "DualShock4 and Move each wait a frame";
  RunFrames(1);
  EXPECT_EQ(tracking->RunningRoutineCount(), 0u);
}

}  // namespace
