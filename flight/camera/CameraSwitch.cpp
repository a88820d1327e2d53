/*
 * Switches camera set-ups by rewriting masks and clip planes. Both modes set the same main-camera
 * fields, so they can be applied repeatedly or in either order.
 */
#include "flight/camera/CameraSwitch.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

void CameraSwitch::SetCameraMode(CameraMode mode) {
  switch (mode) {
    case CameraMode::SingleCamera:
      if (mainCameara) {
        mainCameara->cullingMask = ~(1 << kOverlayLayer);
        mainCameara->nearClipPlane = 0.1f;
        mainCameara->farClipPlane = 5000.0f;
      }
      if (uiCameara) uiCameara->SetEnabled(false);
      break;
    case CameraMode::MultiCamera:
      if (mainCameara) {
        // The complement of the second camera's mask, so no layer is drawn by both.
        mainCameara->cullingMask = ~kSecondCameraLayers;
        mainCameara->nearClipPlane = 0.5f;
        mainCameara->farClipPlane = 7000.0f;
      }
      if (uiCameara) {
        uiCameara->cullingMask = kSecondCameraLayers;
        // SingleCamera disables just the component; here the object is activated too.
        uiCameara->gameObject()->SetActive(true);
        uiCameara->SetEnabled(true);
      }
      break;
  }
}

void CameraSwitch::Fields(engine::Archive& ar) {
  ar("mainCameara", mainCameara);
  ar("uiCameara", uiCameara);
}

ENGINE_REGISTER_COMPONENT(CameraSwitch)
