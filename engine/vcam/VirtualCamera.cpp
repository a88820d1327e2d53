/*
 * Works out a camera pose and writes it to the rig's transform. The brain's LateUpdate picks the
 * live camera, asks it for a pose through virtual methods and, after a change, eases over from
 * where the rig stood. A blend list answers the same methods from its own clock, finding the
 * current shot and mixing it with the one before. Both kinds of blend use unscaled time, so
 * slowing the game does not slow them.
 */
#include "engine/vcam/VirtualCamera.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VirtualCamera)
ENGINE_REGISTER_COMPONENT(BlendListCamera)
ENGINE_REGISTER_COMPONENT(VirtualCameraBrain)

namespace {
long nextActivation = 0;
// Smooth start and end, as camera cuts are eased.
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

Vector3 VirtualCamera::CameraPosition() const { return transform()->position(); }
Quaternion VirtualCamera::CameraRotation() const { return transform()->rotation(); }
// Orders start at 1, so a camera never enabled keeps 0 and loses a tie to one that was.
void VirtualCamera::OnEnable() { activationOrder_ = ++nextActivation; }
void VirtualCamera::Fields(Archive& ar) { ar("priority", priority); }

void to_json(Json& j, const BlendListCamera::Instruction& i) {
  j = Json{{"hold", i.hold}, {"blend", i.blend}};
}
void from_json(const Json& j, BlendListCamera::Instruction& i) {
  i.hold = j.value("hold", 0.0f);
  i.blend = j.value("blend", 0.0f);
}

void BlendListCamera::Fields(Archive& ar) {
  VirtualCamera::Fields(ar);
  ar("cameras", cameras);
  ar("instructions", instructions);
}

const VirtualCamera* BlendListCamera::Shot(int i) const {
  // An index outside the list gives null; the pose methods count on this when they ask for the
  // shot before the first.
  return i >= 0 && i < static_cast<int>(cameras.size()) ? cameras[static_cast<size_t>(i)].get() : nullptr;
}

void BlendListCamera::OnEnable() {
  VirtualCamera::OnEnable();
  elapsed = 0;
}

void BlendListCamera::Update() { elapsed += Time::unscaledDeltaTime(); }

void BlendListCamera::Where(int& index, float& blendRate) const {
  index = 0;
  blendRate = 1;
  if (instructions.empty()) return;
  float start = 0;
  for (size_t i = 0; i < instructions.size(); ++i) {
    const float end = start + instructions[i].hold;
    // The last shot matches at any time, so its hold is not used. With holds 2 and 3 and a blend
    // of 1 into the second, elapsed 2.5 gives index 1 and rate 0.5: the blend runs inside the
    // shot's own time.
    if (elapsed < end || i + 1 == instructions.size()) {
      index = static_cast<int>(i);
      // The first shot has nothing to blend from, so its blend value is ignored.
      const float blend = i == 0 ? 0.0f : instructions[i].blend;
      blendRate = blend > 0 ? std::clamp((elapsed - start) / blend, 0.0f, 1.0f) : 1.0f;
      return;
    }
    start = end;
  }
}

int BlendListCamera::CurrentInstruction() const {
  int index;
  float rate;
  Where(index, rate);
  return index;
}

Vector3 BlendListCamera::CameraPosition() const {
  int i;
  float rate;
  Where(i, rate);
  if (instructions.empty()) return transform()->position();
  const VirtualCamera* now = Shot(i);
  const VirtualCamera* before = Shot(i - 1);
  // A missing shot falls back to the list's own transform; a missing previous shot turns the blend
  // into a cut.
  const Vector3 to = now ? now->CameraPosition() : transform()->position();
  return before && rate < 1 ? Vector3::Lerp(before->CameraPosition(), to, EaseInOut(rate)) : to;
}

Quaternion BlendListCamera::CameraRotation() const {
  int i;
  float rate;
  Where(i, rate);
  // Follows the same steps as CameraPosition; both must pick the same shot and rate, or position
  // and rotation blend apart.
  if (instructions.empty()) return transform()->rotation();
  const VirtualCamera* now = Shot(i);
  const VirtualCamera* before = Shot(i - 1);
  const Quaternion to = now ? now->CameraRotation() : transform()->rotation();
  return before && rate < 1 ? Quaternion::Slerp(before->CameraRotation(), to, EaseInOut(rate)) : to;
}

void VirtualCameraBrain::Fields(Archive& ar) { ar("defaultBlend", defaultBlend); }

VirtualCamera* VirtualCameraBrain::PickLive() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : FindObjectsOfType<VirtualCamera>()) {
    if (!c->enabled()) continue;
    // A shot of a blend list is posed through its list, never live on its own.
    if (c->transform()->parent() && c->transform()->parent()->gameObject()->GetComponent<BlendListCamera>()) continue;
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activationOrder() > best->activationOrder()))
      best = c;
  }
  return best;
}

void VirtualCameraBrain::LateUpdate() {
  VirtualCamera* live = PickLive();
  Transform* rig = transform();
  if (!live) {
    // Forgetting the camera makes the next live one a cut, since hadOne is then false. The rig
    // keeps its last pose.
    live_.reset();
    return;
  }
  if (live != live_.get()) {
    const bool hadOne = live_.get() != nullptr;
    live_ = live;
    // Starts from the rig's present pose, not the old camera's, so a change in the middle of a
    // blend causes no jump.
    fromPosition_ = rig->position();
    fromRotation_ = rig->rotation();
    blendElapsed_ = 0;
    blendTime_ = hadOne ? defaultBlend : 0.0f;
  }
  const Vector3 p = live->CameraPosition();
  const Quaternion q = live->CameraRotation();
  if (blendElapsed_ < blendTime_) {
    blendElapsed_ += Time::unscaledDeltaTime();
    // blendTime_ is above 0 here, so the division is defined. A quarter of the way through, t is
    // about 0.16. The target pose is read afresh each frame, so a moving camera is still met at
    // the end.
    const float t = EaseInOut(std::clamp(blendElapsed_ / blendTime_, 0.0f, 1.0f));
    rig->SetPositionAndRotation(Vector3::Lerp(fromPosition_, p, t), Quaternion::Slerp(fromRotation_, q, t));
    return;
  }
  rig->SetPositionAndRotation(p, q);
}

}  // namespace engine
