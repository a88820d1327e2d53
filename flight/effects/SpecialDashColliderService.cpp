/*
 * Runs a dash effect as a restartable countdown in game time: each activation of the object begins
 * a run, and the frame step ends it by switching the same object off.
 */
#include "flight/effects/SpecialDashColliderService.h"

#include "core/masterdata/MasterData.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

void SpecialDashColliderService::OnEnable() {
  engine::Debug::Log("SPECIAL DASH COLLIDER ENABLED");
  // A run starts afresh when the object is switched on again.
  timer = 0.0f;
  if (effectObject) effectObject->SetActive(true);
}

void SpecialDashColliderService::Start() {
  // A row found here overrides the serialized effectTime; without one that value stays in force, 5
  // s unless the scene sets another.
  if (!spDashData) spDashData = MasterData::Instance().FindBuff(spDashDataID);
  if (spDashData) {
    effectTime = spDashData->duration;
  } else {
    engine::Debug::LogWarning("SpecialDashColliderService: no Buff row " + std::to_string(spDashDataID) +
                              "; the effect lasts " + engine::ToText(effectTime) + " s");
  }
}

void SpecialDashColliderService::Update() {
  timer += engine::Time::deltaTime();
  if (timer < effectTime) return;
  if (effectObject) effectObject->SetActive(false);
  gameObject()->SetActive(false);
}

void SpecialDashColliderService::Fields(engine::Archive& ar) {
  // Saved as the row's ID; Start turns it into the pointer.
  ar("spDashData", spDashDataID);
  ar("effectTime", effectTime);
  ar("effectObject", effectObject);
}

ENGINE_REGISTER_COMPONENT(SpecialDashColliderService)
