#pragma once
// The timed conditions (buffs and debuffs) of one racer slot, oldest first, and how they
// combine into the slot's three factors.
#include <vector>

#include "engine/Enum.h"
#include "engine/Time.h"
#include "flight/status/FlightStatusCondition.h"

// How a slot's conditions combine; FlightStatusManager::Stack.
#define FLIGHT_STATUS_STACK_MEMBERS(X) X(STACK, 0) X(MAX, 1) X(LAST, 2) X(DOMINANCE, 3)
ENGINE_ENUM(FlightStatusStack, int, FLIGHT_STATUS_STACK_MEMBERS)
// A slot's visible state; FlightStatusManager::BuffStatus.
#define FLIGHT_BUFF_STATUS_MEMBERS(X) X(None, 0) X(Buff, 1) X(Debuff, 2)
ENGINE_ENUM(FlightBuffStatus, int, FLIGHT_BUFF_STATUS_MEMBERS)

class FlightStatusConditionStack {
 public:
  FlightStatusConditionStack();

  // One entry per condition in each list, oldest first.
  std::vector<float> maxSpeedStack;
  std::vector<float> accStack;
  std::vector<float> handlingStack;
  std::vector<float> durationStack;  // seconds left
  // Carried per entry; always stored false and never read.
  std::vector<bool> invincibleStack;
  std::vector<bool> shockWaveStack;

  // Combined factors of the last combination.
  float totalMaxSpeed = 1.0f;
  float totalAcc = 1.0f;
  float totalHandling = 1.0f;
  // An entry expired in the last countdown.
  bool isChange = false;

  int Count() const { return static_cast<int>(maxSpeedStack.size()); }
  void Add(const FlightStatusCondition& condition);
  void RemoveAt(int index);
  // Removes y entries from x on, except that x == y removes the single entry at x (so
  // RemoveRange(0, 0) removes entry 0). Out-of-range parts are ignored.
  void RemoveRange(int x, int y);
  void Clear();

  float CheckSpeed(int index) const { return maxSpeedStack.at(index); }
  float CheckAcceleration(int index) const { return accStack.at(index); }
  float CheckHandling(int index) const { return handlingStack.at(index); }
  // Buff when the entry's speed factor is above 1, Debuff below 1, else None.
  FlightBuffStatus ChackStatus(int index) const;

  // Counts every entry down by the frame's scaled time (nothing passes while the time
  // scale is 0) and removes, in the same pass, every entry at or below 0. True when an
  // entry was removed.
  bool DecrementDuration(FlightStatusStack rule, float deltaTime = engine::Time::deltaTime());

  // Combines the entries under a rule into the totals. `nowstatus` is the slot's current
  // visible state; `difficultyHard` is the saved difficulty being Hard (not VeryHard).
  void ConditionCheck(FlightStatusStack rule, FlightBuffStatus nowstatus, bool difficultyHard = false);

 private:
  void Product();
  void FirstEntry();
};
