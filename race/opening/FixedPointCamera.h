#pragma once
// An opening of fixed shots: the blend-list camera on this object's first child shows its shots
// one after another, and this director fades the screen between them; after the last shot the
// camera rig is put at the player's start, the brain is removed and the race manager's
// direction is marked finished (which the countdown waits for). Started only by Init from the
// scene's data; until then it stays idle.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/vcam/VirtualCamera.h"

class SingleRaceSceneManager;

class FixedPointCamera : public engine::Component {
 public:
  float fadeTime = 1.0f;

  // Found at Init.
  engine::Ref<engine::Transform> cameraRig;           // first child of "HMD_Player"
  engine::Ref<engine::Transform> playerStartTransform;  // "DummyPlayer" below the object tagged "Player"
  engine::Ref<SingleRaceSceneManager> singleRaceSM;
  engine::Ref<engine::VirtualCameraBrain> cameraBrain;
  engine::Ref<engine::BlendListCamera> blendListCamera;
  std::vector<engine::BlendListCamera::Instruction> changeCameraArray;

  int nowCameraNum = 0;
  int cameraCount = 0;
  float nowCameraHoldTime = 0.0f;
  float elapsedTime = 0.0f;
  bool isReadyToFade = false;

  void Init();
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void InitVirtualCamera();
  engine::Task<> ChangeCameraFade();
  engine::Task<> GetToStartPosition();
  bool isInit_ = false;
};
