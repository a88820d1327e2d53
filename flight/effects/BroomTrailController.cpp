/*
 * Colours a racer's trail and keeps its particle rate in step with the speed. One of the two Init
 * overloads picks the speed source, and both end in InitCommon, which sets the colours and opens
 * the gate that RaceSceneUpdate checks. From then on RaceSceneUpdate collects frame time and calls
 * UpdateParticleEmission at intervals. Dash flare and line clearing work apart from that gate.
 */
#include "flight/effects/BroomTrailController.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "flight/effects/BroomEnergyEffectManager.h"

void BroomTrailController::Start() {
  if (BroomEnergyEffectManager::CheckCometAccessory()) {
    engine::Debug::Log("I am equipped with the comet");
    BackerMode();
  }
}

void BroomTrailController::Init(float _normalSpeed, engine::Component* racer, int _partnerID) {
  racer_ = InterfaceOf<RacerEffectSource>(racer);
  // Dropping the other source keeps a second Init with a different kind of racer from leaving a
  // stale reference behind.
  body_.reset();
  isCPU = true;
  InitCommon(_normalSpeed, _partnerID);
}

void BroomTrailController::Init(float _normalSpeed, engine::Rigidbody* body, int _partnerID) {
  racer_.reset();
  body_ = body;
  isCPU = false;
  InitCommon(_normalSpeed, _partnerID);
}

void BroomTrailController::InitCommon(float _normalSpeed, int _partnerID) {
  normalSpeed = _normalSpeed;
  partnerID = _partnerID;
  engine::Color color = engine::Color::white();
  // An id outside the colour table, negative ones included, falls through to the warning and keeps
  // white.
  if (partnerID >= 0 && partnerID < static_cast<int>(lineColorArray.size())) {
    color = lineColorArray[static_cast<size_t>(partnerID)];
  } else {
    engine::Debug::LogWarning("BroomTrailController on \"" + name() + "\": no line colour for id " +
                              std::to_string(partnerID) + "; the trail stays white");
  }
  if (mainParticleSystem) mainParticleSystem->main.startColor = color;
  // The colour keys run from the racer's colour to white, the alpha keys from opaque to fully
  // transparent.
  if (lineRenderer)
    lineRenderer->colorGradient = engine::Gradient({{color, 0.0f}, {engine::Color::white(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  // Has to follow the colour assignments above, which would otherwise overwrite what BackerMode
  // sets. This is also why the check in Start is not enough when Init comes later.
  if (BroomEnergyEffectManager::CheckCometAccessory()) BackerMode();
  isInit = true;
}

void BroomTrailController::RaceSceneUpdate() {
  if (!isInit) return;
  elapsedTime += engine::Time::deltaTime();
  if (elapsedTime < emissionUpdateTime) return;
  // The remainder is dropped: with frames of 0.25 s and the default interval, the refresh comes at
  // 0.5 s and counting restarts from 0.
  elapsedTime = 0;
  UpdateParticleEmission();
}

void BroomTrailController::UpdateParticleEmission() {
  if (isCPU) speedPerSec = racer_ ? racer_->CurrentMoveSpeed() : 0.0f;
  else speedPerSec = body_ ? body_->speed() : 0.0f;
  // A trail set up without a normal speed would divide by zero; it emits nothing instead.
  magnitude = normalSpeed > 0 ? speedPerSec / normalSpeed : 0.0f;
  // Half the normal speed gives magnitude 0.5 and 17.5 particles per second.
  emitRate = magnitude * kParticlesPerNormalSpeed;
  if (mainParticleSystem) mainParticleSystem->emission.rateOverTime = emitRate;
}

void BroomTrailController::ClearTailLine() {
  if (lineRenderer) lineRenderer->Clear();
}

void BroomTrailController::EnableDashEffect(float duration) {
  if (!dashEffectObject) return;
  dashEffectObject->SetActive(true);
  // A new dash replaces the end of the one still showing.
  if (dashHide_) dashHide_->Kill();
  // The callback holds its own reference to the flare, so it needs nothing from this component
  // when it fires.
  engine::Ref<engine::GameObject> flare = dashEffectObject;
  dashHide_ = engine::Tweens::DelayedCall(duration, [flare] {
    if (flare) flare->SetActive(false);
  });
  dashHide_->SetLink(this);
}

void BroomTrailController::BackerMode() {
  isBacker = true;
  // The comet particles are the second child, hence the test for more than one.
  if (transform()->childCount() > 1)
    if (auto* comet = transform()->GetChild(1)->gameObject()->GetComponent<engine::ParticleSystem>())
      comet->main.startColor =
          engine::MinMaxGradient(BroomEnergyEffectManager::CometColorMin(), BroomEnergyEffectManager::CometColorMax());
  if (lineRenderer) {
    lineRenderer->SetStartColor(engine::Color::white());
    if (mainParticleSystem) mainParticleSystem->main.startColor = lineRenderer->startColor();
  }
}

void BroomTrailController::Fields(engine::Archive& ar) {
  ar("emissionUpdateTime", emissionUpdateTime);
  ar("mainParticleSystem", mainParticleSystem);
  ar("lineRenderer", lineRenderer);
  ar("dashEffectObject", dashEffectObject);
  ar("lineColorArray", lineColorArray);
}

ENGINE_REGISTER_COMPONENT(BroomTrailController)
