/*
 * Each frame in pointer mode, casts a ray from the right hand, aims the visible ray at the button
 * it hits and, on a trigger press, steps the coefficient that button stands for. The button's
 * settings travel through paramSelectUIObject to LevelChange, which writes the result straight
 * into the flight status manager's base values. Labels that poll those values pick up the change
 * by themselves.
 */
#include "debug/tools/ParamSelectUIManager.h"

#include <algorithm>
#include <array>

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/status/FlightStatusManager.h"

ENGINE_REGISTER_COMPONENT(ParamSelectUIManager)

using RaceParameter = ParamSelectUIObject::RaceParameter;
using Level = ParamSelectUIObject::Level;

void ParamSelectUIManager::Fields(engine::Archive& ar) { ar("layerMask", layerMask); }

void ParamSelectUIManager::Start() {
  playerStatus = engine::Ref<PlayerStatus>(engine::FindObjectOfType<PlayerStatus>());
  inputManager = engine::Ref<InputManager>(GameInstance::InputManager().get());
  flightStatusManager = engine::Ref<FlightStatusManager>(engine::FindObjectOfType<FlightStatusManager>());
  const auto& children = transform()->children();
  // The panel is the first child, so the order of the children matters. It is switched on and off
  // in place of this object, whose Update has to go on running to show it again.
  if (!children.empty()) childObject = children.front()->gameObject();
  // The error is logged once. After that Update does nothing without the first two, and
  // LevelChange does nothing without the third.
  if (!playerStatus || !inputManager || !flightStatusManager)
    engine::Debug::LogError("ParamSelectUIManager: no player status, input manager or flight status manager");
}

bool ParamSelectUIManager::IsButtonName(std::string_view name) {
  static constexpr std::array<std::string_view, 4> kNames{"LevelUp", "LevelDown", "LevelUp10", "LevelDown10"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

void ParamSelectUIManager::Update() {
  if (!playerStatus || !inputManager) return;
  engine::GameObject* panel = childObject.get();
  // Any mode but UI hides the panel and ends the frame here, so neither the ray nor the trigger
  // has an effect on the coefficients.
  if (playerStatus->playerType != PlayerStatus::playerTypeList::UI) {
    if (panel && panel->activeSelf()) panel->SetActive(false);
    return;
  }
  if (panel && !panel->activeSelf()) panel->SetActive(true);
  engine::Transform* hand = inputManager->rightHandTrandform.get();
  // Without a hand transform the ray still starts at the hand's position but points along the
  // fixed forward axis.
  const engine::Vector3 forward = hand ? hand->forward() : engine::Vector3::forward();
  if (!engine::Physics::Raycast(inputManager->rightHandWorldPosition, forward, hit, kRayLength, layerMask)) {
    playerStatus->RayCylinderLockAtFoward();
    return;
  }
  engine::GameObject* button = hit.gameObject();
  // An object on the layer without one of the four button names is ignored, even if it carries
  // button settings.
  if (!button || !IsButtonName(button->name())) return;
  playerStatus->RayCylinderLockAtTarget(button->transform()->position());
  auto* object = button->GetComponent<ParamSelectUIObject>();
  if (!object) {
    // Nothing to apply: a button the designers left without its settings.
    if (inputManager->rightHandTriggerDown)
      engine::Debug::LogError("ParamSelectUIManager: " + button->name() + " has no ParamSelectUIObject");
    return;
  }
  // Must be set before LevelChange, which reads the button from this member. It keeps the last
  // button after the ray has moved away.
  paramSelectUIObject = engine::Ref<ParamSelectUIObject>(object);
  if (inputManager->rightHandTriggerDown) LevelChange();
}

// Pure arithmetic on the value passed in; the large step is ten times the small one for all three
// coefficients.
float ParamSelectUIManager::Stepped(RaceParameter parameter, Level level, bool large, float value) {
  const bool up = level == Level::UP;
  switch (parameter) {
    case RaceParameter::SPD: {
      const float step = large ? 10.0f : 1.0f;
      // Each direction is limited at its own end: 95 up by 10 gives 99, and 5 down by 10 gives 1.
      // A value that starts at 120 goes down by 1 to 119 and is not pulled to 99.
      return up ? std::min(value + step, 99.0f) : std::max(value - step, 1.0f);
    }
    case RaceParameter::ACC: {
      // The time to full speed: a higher level is a shorter time.
      const float step = large ? 0.1f : 0.01f;
      // Up subtracts here: 0.05 up by the large step would be -0.05 and is held at 0.01, which
      // keeps the time above zero.
      return up ? std::max(value - step, 0.01f) : std::min(value + step, 10.0f);
    }
    case RaceParameter::CTRL: {
      const float step = large ? 0.1f : 0.01f;
      return up ? std::min(value + step, 5.0f) : std::max(value - step, 0.01f);
    }
    case RaceParameter::NON:
      break;
  }
  return value;
}

// Picks the field by pointer so that the same value is read, stepped and written back.
void ParamSelectUIManager::LevelChange() {
  ParamSelectUIObject* object = paramSelectUIObject.get();
  FlightStatusManager* status = flightStatusManager.get();
  if (!object || !status) return;
  float* value = nullptr;
  switch (object->raceParameter) {
    case RaceParameter::SPD: value = &status->baseMaxSpeed; break;
    case RaceParameter::ACC: value = &status->baseAcceleration; break;
    case RaceParameter::CTRL: value = &status->baseHandling; break;
    case RaceParameter::NON: return;
  }
  *value = Stepped(object->raceParameter, object->level, object->isTenTimes, *value);
}
