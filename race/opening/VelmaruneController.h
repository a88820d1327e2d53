#pragma once
// The scripted flyer of the tutorial race's free flight (on "VelmaruneController"): starts at
// the player's head, blends onto its path, grows in, flips, plays its sound, pitches up and
// flies off shrinking away. Its timed steps run on unscaled time.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class Animator;
class AudioSource;
class SplineFollower;
class Transform;
}  // namespace engine

class VelmaruneController : public engine::Component {
 public:
  static constexpr const char* kObjectName = "VelmaruneController";
  static constexpr float kGrowSeconds = 2.0f;
  static constexpr float kShrinkSeconds = 8.0f;
  static constexpr float kPitchSeconds = 5.0f;
  static constexpr float kEaseOutSeconds = 1.0f;

  float delay = 4;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SplineFollower> spContrller;
  engine::Ref<engine::Transform> broomTransform;
  float speed = 30;
  float sizeScale = 1;
  engine::Ref<engine::Transform> charaPos;
  engine::Ref<engine::Transform> cameraPos;
  float _easingWeight = 1;
  float easingStart = 2;
  float flipStart = 3;
  float sePlay = 3;
  float pitchUpStart = 5;
  float scaleOutstart = 10;
  engine::Vector3 pitchRotate{30, 0, 0};
  engine::Ref<engine::AudioSource> se;

  void Init();
  // Starts the flyer's run after its own delay.
  void DelayedPlay();
  void Play();
  void EasingOutStart();
  void Start() override;
  void Update() override;

  void Fields(engine::Archive& ar) override;

 private:
  engine::TweenPtr scaleTween_;
};
