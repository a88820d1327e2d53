#pragma once
// One timed condition as it is handed to a racer's stack: factors around 1 (a speed
// factor above 1 is a buff, below 1 a debuff) and its duration in seconds.
struct FlightStatusCondition {
  float maxSpeedConditonValue = 1.0f;
  float accelerationConditionValue = 1.0f;
  float handlingConditionValue = 1.0f;
  float duration = 0.0f;
};
