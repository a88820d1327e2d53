#pragma once
// Landing effects of a walking player: on each physics step a short ray down from the eye
// finds the ground, and a fall that ends on it plays the big or the small effect by the
// body's speed.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"

class PlayerStatus;

class FalledManager : public engine::Component {
 public:
  static constexpr float kRayLength = 2.0f;
  static constexpr float kWallRayLength = 2.3f;
  static constexpr int kLayerMask = 1024;  // layer 10

  // Designers' settings.
  engine::Ref<engine::Transform> player;  // the body
  engine::Ref<engine::Transform> Eye;     // the main camera (taken at start when unset)
  engine::Ref<engine::ParticleSystem> bigFalledEffect;
  engine::Ref<engine::ParticleSystem> smallFalledEffect;

  bool OnGround = false;
  bool EffectCancel = false;
  bool isFlying = false;

  void BigEffectPlay();
  void SmallEffectPlay();

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<PlayerStatus> playerStatus_;
};
