#pragma once
// One button of the flight parameter panel: which coefficient it moves, which way, and
// whether by the large step.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"

class ParamSelectUIObject : public engine::Component {
 public:
#define PARAM_SELECT_RACE_PARAMETER_MEMBERS(X) X(NON, 0) X(SPD, 1) X(ACC, 2) X(CTRL, 3)
  ENGINE_ENUM_IN_CLASS(RaceParameter, int, PARAM_SELECT_RACE_PARAMETER_MEMBERS)
#define PARAM_SELECT_LEVEL_MEMBERS(X) X(UP, 0) X(DOWN, 1)
  ENGINE_ENUM_IN_CLASS(Level, int, PARAM_SELECT_LEVEL_MEMBERS)

  RaceParameter raceParameter = RaceParameter::NON;
  Level level = Level::UP;
  bool isTenTimes = false;

  void Fields(engine::Archive& ar) override;
};
ENGINE_ENUM_TABLE(ParamSelectUIObject::RaceParameter, PARAM_SELECT_RACE_PARAMETER_MEMBERS)
ENGINE_ENUM_TABLE(ParamSelectUIObject::Level, PARAM_SELECT_LEVEL_MEMBERS)
