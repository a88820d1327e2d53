#pragma once
// Virtual cameras: poses a camera rig can take. A VirtualCameraBrain on the rig follows the
// live one: the active, enabled virtual camera of the highest priority (on a tie, the one
// activated last), and blends from the previous pose when the live camera changes.
// A BlendListCamera is itself a virtual camera that runs through a list of shots, each held for
// its time and blended into from the one before; its last shot holds.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class VirtualCamera : public Component {
 public:
  int priority = 10;

  // The pose the rig takes while this camera is live.
  virtual Vector3 CameraPosition() const;
  virtual Quaternion CameraRotation() const;
  // Goes up each time a camera is enabled, so the latest wins a tie.
  long activationOrder() const { return activationOrder_; }

  void OnEnable() override;
  void Fields(Archive& ar) override;

 private:
  long activationOrder_ = 0;
};

class BlendListCamera : public VirtualCamera {
 public:
  struct Instruction {
    float hold = 0;   // seconds the shot is held once reached
    float blend = 0;  // seconds of blending into the shot from the one before
  };
  // Shot i is cameras[i], held and blended as instructions[i] says.
  std::vector<Ref<VirtualCamera>> cameras;
  std::vector<Instruction> instructions;
  // Its clock runs on unscaled time, from when it is enabled.
  float elapsed = 0;

  // The shot at the current time (the last one once all are over).
  int CurrentInstruction() const;
  Vector3 CameraPosition() const override;
  Quaternion CameraRotation() const override;

  void OnEnable() override;
  void Update() override;
  void Fields(Archive& ar) override;

 private:
  // The shot index and how far the blend into it has got (1 when blended in).
  void Where(int& index, float& blendRate) const;
  const VirtualCamera* Shot(int i) const;
};

void to_json(Json& j, const BlendListCamera::Instruction& i);
void from_json(const Json& j, BlendListCamera::Instruction& i);

class VirtualCameraBrain : public Component {
 public:
  // Seconds of blending when the live camera changes outside a blend list.
  float defaultBlend = 0;

  // The live camera now (null when there is none).
  static VirtualCamera* PickLive();
  VirtualCamera* liveCamera() const { return live_.get(); }

  void LateUpdate() override;
  void Fields(Archive& ar) override;

 private:
  Ref<VirtualCamera> live_;
  Vector3 fromPosition_{};
  Quaternion fromRotation_ = Quaternion::identity();
  float blendElapsed_ = 0;
  float blendTime_ = 0;
};

}  // namespace engine
