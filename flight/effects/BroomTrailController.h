#pragma once
// Every racer's broom trail: a line behind the broom in the racer's colour, particles whose
// rate follows the speed (refreshed every 0.3 s of race time) and a dash flare shown for a
// while on request. Inert until Init.
#include <vector>

#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "flight/effects/RacerEffectSource.h"
#include "flight/move/BroomTrailEffect.h"
#include "flight/move/FlightLookup.h"

class BroomTrailController : public engine::Component, public SingleRaceUpdateObject, public BroomTrailEffect {
 public:
  static constexpr float kParticlesPerNormalSpeed = 35.0f;

  float emissionUpdateTime = 0.3f;
  engine::Ref<engine::ParticleSystem> mainParticleSystem;
  engine::Ref<engine::TrailRenderer> lineRenderer;
  engine::Ref<engine::GameObject> dashEffectObject;
  std::vector<engine::Color> lineColorArray;
  float normalSpeed = 0;
  int partnerID = 0;
  bool isCPU = false;
  float elapsedTime = 0;
  float magnitude = 0;
  float speedPerSec = 0;
  float emitRate = 0;
  bool isInit = false;
  bool isBacker = false;

  // A computer-controlled racer's trail (the racer gives the speed) ...
  void Init(float _normalSpeed, engine::Component* racer, int _partnerID);
  // ... or one whose speed is a rigid body's.
  void Init(float _normalSpeed, engine::Rigidbody* body, int _partnerID);

  void RaceSceneUpdate() override;
  void UpdateParticleEmission();
  void ClearTailLine() override;
  void EnableDashEffect(float duration) override;
  void BackerMode();

  void Start() override;
  void Fields(engine::Archive& ar) override;

 private:
  void InitCommon(float _normalSpeed, int _partnerID);

  InterfaceRef<RacerEffectSource> racer_;
  engine::Ref<engine::Rigidbody> body_;
  engine::TweenPtr dashHide_;
};
