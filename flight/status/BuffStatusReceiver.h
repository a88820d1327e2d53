#pragma once
// A racer slot's effect owner (the BuffEffectManager of the flight effects) as the flight
// status tells it the slot's visible state.
#include "flight/status/FlightStatusConditionStack.h"

class BuffStatusReceiver {
 public:
  virtual ~BuffStatusReceiver() = default;
  virtual void BuffUpdate(FlightBuffStatus status) = 0;
};
