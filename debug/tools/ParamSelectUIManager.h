#pragma once
// The in-headset panel that tunes the player's base speed, acceleration time and handling
// while flying. It shows while the player is in the pointer mode: the right hand's ray picks
// a button ("LevelUp", "LevelDown", "LevelUp10", "LevelDown10" on the panel's layer) and the
// right trigger applies its step; in the flying mode it hides.
#include <string_view>

#include "debug/tools/ParamSelectUIObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Physics.h"

class PlayerStatus;
class InputManager;
class FlightStatusManager;

class ParamSelectUIManager : public engine::Component {
 public:
  static constexpr float kRayLength = 10.0f;

  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<InputManager> inputManager;
  engine::Ref<FlightStatusManager> flightStatusManager;
  engine::Ref<ParamSelectUIObject> paramSelectUIObject;
  engine::RaycastHit hit;
  engine::Ref<engine::GameObject> childObject;
  int layerMask = 32;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

  // Applies the step of the button last pointed at.
  void LevelChange();
  // The step on one coefficient (the bound on the side it moves towards only).
  static float Stepped(ParamSelectUIObject::RaceParameter parameter, ParamSelectUIObject::Level level, bool large,
                       float value);
  static bool IsButtonName(std::string_view name);
};
