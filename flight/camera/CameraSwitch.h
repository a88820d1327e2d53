#pragma once
// The rig's camera set-up: the head camera alone, or the head camera plus a second camera
// that draws the near layers (the player's broom, its partner in that mode) and the
// interface layers on top. Every scene change returns to the single camera.
#include "core/sceneflow/SceneHooks.h"
#include "engine/Archive.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"

#define CAMERA_SWITCH_CAMERA_MODE_MEMBERS(X) X(SingleCamera, 0) X(MultiCamera, 1)

class CameraSwitch : public BaseCameraSwitch {
 public:
  ENGINE_ENUM_IN_CLASS(CameraMode, int, CAMERA_SWITCH_CAMERA_MODE_MEMBERS)

  // Layers the second camera draws in MultiCamera mode; layer 18 is drawn by no camera in
  // SingleCamera mode.
  static constexpr int kNearLayer = 5;
  static constexpr int kUILayerA = 13;
  static constexpr int kUILayerB = 14;
  static constexpr int kOverlayLayer = 18;
  static constexpr int kSecondCameraLayers = (1 << kNearLayer) | (1 << kUILayerA) | (1 << kUILayerB) | (1 << kOverlayLayer);

  engine::Ref<engine::Camera> mainCameara;
  engine::Ref<engine::Camera> uiCameara;

  void SetCameraMode(CameraMode mode);
  void ResetToSingleCamera() override { SetCameraMode(CameraMode::SingleCamera); }

  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(CameraSwitch::CameraMode, CAMERA_SWITCH_CAMERA_MODE_MEMBERS)
