#pragma once
// An opening of fixed shots: the blend-list camera on this object's first child shows its shots
// one after another, and this director fades the screen between them; after the last shot the
// camera rig is put at the player's start, the brain is removed and the race manager's
// direction is marked finished (which the countdown waits for). Started only by Init from the
// scene's data (a map's scene-start calls); until then it stays idle. Each cut is logged
// ("FixedPointCamera: shot 2 of 3").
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
  // First child of "HMD_Player"; in our game the first child of the player rig the game manager
  // keeps (its tracking space), when there is no "HMD_Player".
  engine::Ref<engine::Transform> cameraRig;
  engine::Ref<engine::Transform> playerStartTransform;  // "DummyPlayer" below the object tagged "Player"
  engine::Ref<SingleRaceSceneManager> singleRaceSM;
  // The rig's brain; added by Init when the rig has none, since the rig outlives the race and
  // the opening removes the brain at its end (a retried race must find one again).
  engine::Ref<engine::VirtualCameraBrain> cameraBrain;
  engine::Ref<engine::BlendListCamera> blendListCamera;
  std::vector<engine::BlendListCamera::Instruction> changeCameraArray;

  int nowCameraNum = 0;
  int cameraCount = 0;
  float nowCameraHoldTime = 0.0f;
  float elapsedTime = 0.0f;
  bool isReadyToFade = false;

  void Init();
  // Initialised and not yet handed over: the pre-race sequence waits for it before its countdown.
  bool isRunning() const { return isInit_; }
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void InitVirtualCamera();
  void LogShot() const;
  engine::Task<> ChangeCameraFade();
  engine::Task<> GetToStartPosition();
  bool isInit_ = false;
  float listClock_ = 0.0f;  // game seconds since Init: the list's clock
};
