#include "race/hud/PlayerStatusUIManager.h"

#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "flight/move/MagicBroomMove.h"

ENGINE_REGISTER_COMPONENT(PlayerStatusUIManager)

void PlayerStatusUIManager::Fields(engine::Archive& ar) {
  ar("speed_kmh", speed_kmh);
  ar("speed_Magnitude", speed_Magnitude);
  ar("RunPrmt", RunPrmt);
  ar("CourseOutPrmt", CourseOutPrmt);
  ar("DecelerationRateByCourceOut", DecelerationRateByCourceOut);
}

namespace {
void Write(const engine::Ref<engine::TextMesh>& t, std::string text) {
  if (t) t->SetText(std::move(text));
}
}  // namespace

void PlayerStatusUIManager::Start() {
  magicBroomMove = engine::FindObjectOfType<MagicBroomMove>();
  if (magicBroomMove) {
    playerTransform = magicBroomMove->rb ? magicBroomMove->rb
                                         : engine::Ref<engine::Rigidbody>(magicBroomMove->GetComponent<engine::Rigidbody>());
  } else {
    engine::Debug::LogWarning("PlayerStatusUIManager: no MagicBroomMove; the speed panel stays empty");
  }
  if (transform()->childCount() > 0) childCanvas = transform()->GetChild(0)->gameObject();
  SetUIActive(false);
  Step();
}

void PlayerStatusUIManager::Update() { Step(); }

void PlayerStatusUIManager::SetUIActive(bool active) {
  isUIActive = active;
  if (childCanvas) childCanvas->SetActive(active);
}

void PlayerStatusUIManager::Step() {
  if (!magicBroomMove) return;
  const float kmh = magicBroomMove->speedPerHour;
  playerMagnitude = playerTransform ? playerTransform->velocity.magnitude() : 0.0f;
  Write(speed_kmh, engine::ToText(kmh) + "km/h");
  Write(speed_Magnitude, engine::ToText(playerMagnitude));
  if (magicBroomMove->isDash) {
    runMode = Run::Dash;
  } else {
    if (kmh > preSpeed) runMode = Run::Accelerating;
    else if (kmh < preSpeed) runMode = Run::SlowDown;
    if (magicBroomMove->maxSpeed - playerMagnitude < kMaxSpeedMargin) runMode = Run::MaxSpeed;
  }
  Write(RunPrmt, engine::EnumName(runMode));
  Write(CourseOutPrmt, engine::EnumName(courseMode));
  Write(DecelerationRateByCourceOut, engine::ToText(magicBroomMove->decelerationRateByCourceOut));
  preSpeed = kmh;
}
