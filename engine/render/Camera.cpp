#include "engine/render/Camera.h"

#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/Find.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/render/LiveList.h"

namespace engine {

Camera* Camera::main() {
  // The first enabled camera tagged "MainCamera" in the order FindObjectsOfType lists them,
  // found in one walk without the list. Whether a component is a camera is remembered per
  // type: asked for every component of the scenes, often each frame, a failing dynamic_cast
  // walks the type's bases comparing names.
  thread_local std::unordered_map<const std::type_info*, bool> isCamera;
  Camera* found = nullptr;
  ForEachObjectInScenes(false, [&](GameObject* go) {
    for (const auto& owned : go->components()) {
      Component* component = owned.get();
      const std::type_info* type = &typeid(*component);
      auto known = isCamera.find(type);
      if (known == isCamera.end()) known = isCamera.emplace(type, dynamic_cast<Camera*>(component) != nullptr).first;
      if (!known->second || !GameObject::IsLiveComponent(component)) continue;
      auto* c = dynamic_cast<Camera*>(component);
      if (c->enabled() && c->CompareTag("MainCamera")) {
        found = c;
        return false;
      }
    }
    return true;
  });
  return found;
}

namespace {
struct Cameras {
  LiveList<Camera> live;
};
LiveList<Camera>& Live() { return detail::Local<Cameras>().live; }
}  // namespace

void Camera::OnEnable() { Live().Add(this); }
void Camera::OnDisable() { Live().Remove(this); }
const std::vector<Camera*>& Camera::Enabled() { return Live().items(); }

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled()) out.push_back(c);
  return out;
}

std::array<Plane, 6> Camera::FrustumPlanes() const {
  const Transform* t = transform();
  Vector3 pos = t->position();
  Vector3 f = t->forward(), r = t->right(), u = t->up();
  float halfV = fieldOfView * 0.5f * Mathf::Deg2Rad;
  float halfH = std::atan(std::tan(halfV) * aspect);
  auto through = [&](Vector3 normal) {
    normal = normal.normalized();
    return Plane{normal, -Vector3::Dot(normal, pos)};
  };
  // Each side plane's inward normal: the side direction rotated towards forward.
  Plane left = through(r * std::cos(halfH) + f * std::sin(halfH));
  Plane right = through(r * -std::cos(halfH) + f * std::sin(halfH));
  Plane bottom = through(u * std::cos(halfV) + f * std::sin(halfV));
  Plane top = through(u * -std::cos(halfV) + f * std::sin(halfV));
  Plane nearP{f, -Vector3::Dot(f, pos + f * nearClipPlane)};
  Plane farP{-f, Vector3::Dot(f, pos + f * farClipPlane)};
  return {left, right, bottom, top, nearP, farP};
}

void Camera::Fields(Archive& ar) {
  ar("fieldOfView", fieldOfView);
  ar("aspect", aspect);
  ar("nearClipPlane", nearClipPlane);
  ar("farClipPlane", farClipPlane);
  ar("cullingMask", cullingMask);
  int clear = static_cast<int>(clearFlags);
  ar("clearFlags", clear);
  clearFlags = static_cast<CameraClearFlags>(clear);
  ar("backgroundColor", backgroundColor);
  ar("depth", depth);
  ar("targetTexture", targetTexture);
}

ENGINE_REGISTER_COMPONENT(Camera)

}  // namespace engine
