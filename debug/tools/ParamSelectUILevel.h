#pragma once
// A value label of the flight parameter panel: shows its coefficient whenever it differs from
// what it showed last (it starts from 1, so a value of 1 keeps the designers' text).
#include "debug/tools/ParamSelectUIObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/TextMesh.h"

class FlightStatusManager;

class ParamSelectUILevel : public engine::Component {
 public:
  using RaceParameter = ParamSelectUIObject::RaceParameter;

  RaceParameter raceParameter = RaceParameter::NON;
  engine::Ref<engine::TextMesh> text;
  engine::Ref<FlightStatusManager> flightStatusManager;
  float preValue = 1.0f;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;
  void LevelChange();
};
