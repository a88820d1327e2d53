#pragma once
// Cameras as data: projection, clip planes, culling mask, clear mode, and the frustum planes
// the scenery grid tests against.
#include <array>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A plane n.p + d = 0 whose normal points into the inside.
struct Plane {
  Vector3 normal;
  float distance = 0;
  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspect = 1.0f;
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000.0f;
  int cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
  float depth = 0;
  // What the camera draws into; null draws to the screen (the headset's eyes).
  RenderTexturePtr targetTexture;

  // Back to the aspect of the screen it draws to (headless: the default, 1).
  void ResetAspect() { aspect = 1.0f; }

  // Enabled cameras join the list the render step walks to clear their target textures.
  void OnEnable() override;
  void OnDisable() override;
  // The enabled cameras, in the order they were enabled (no lookup, no copy).
  static const std::vector<Camera*>& Enabled();

  // The first enabled camera on an object tagged "MainCamera".
  static Camera* main();
  static std::vector<Camera*> allCameras();

  // Left, right, bottom, top, near, far, as the engine orders them.
  std::array<Plane, 6> FrustumPlanes() const;

  void Fields(Archive& ar) override;
};

}  // namespace engine
