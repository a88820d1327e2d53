/*
 * Keeps a slot's timed conditions in parallel lists and combines them into three total factors.
 * Index i means the same condition in each list, so entries are added and removed across all of
 * them together. The owner adds conditions, counts them down with DecrementDuration and calls
 * ConditionCheck to refresh the totals, which do not follow the lists by themselves.
 * ConditionCheck can also delete entries, so it is more than a query.
 */
#include "flight/status/FlightStatusConditionStack.h"

#include <algorithm>

namespace {
constexpr std::size_t kInitialCapacity = 10;
}

FlightStatusConditionStack::FlightStatusConditionStack() {
  maxSpeedStack.reserve(kInitialCapacity);
  accStack.reserve(kInitialCapacity);
  handlingStack.reserve(kInitialCapacity);
  durationStack.reserve(kInitialCapacity);
  invincibleStack.reserve(kInitialCapacity);
  shockWaveStack.reserve(kInitialCapacity);
}

void FlightStatusConditionStack::Add(const FlightStatusCondition& c) {
  maxSpeedStack.push_back(c.maxSpeedConditonValue);
  accStack.push_back(c.accelerationConditionValue);
  handlingStack.push_back(c.handlingConditionValue);
  durationStack.push_back(c.duration);
  invincibleStack.push_back(false);
  shockWaveStack.push_back(false);
}

void FlightStatusConditionStack::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return;
  maxSpeedStack.erase(maxSpeedStack.begin() + index);
  accStack.erase(accStack.begin() + index);
  handlingStack.erase(handlingStack.begin() + index);
  durationStack.erase(durationStack.begin() + index);
  invincibleStack.erase(invincibleStack.begin() + index);
  shockWaveStack.erase(shockWaveStack.begin() + index);
}

void FlightStatusConditionStack::RemoveRange(int x, int y) {
  if (x == y) {
    RemoveAt(x);
    return;
  }
  const int first = std::max(0, x);
  const int last = std::min(Count(), x + y);
  // Runs from the back so that a removal does not shift the entries still to be removed. With
  // three entries, RemoveRange(0, 2) removes entry 1, then entry 0, and keeps the newest.
  for (int i = last - 1; i >= first; --i) RemoveAt(i);
}

void FlightStatusConditionStack::Clear() {
  maxSpeedStack.clear();
  accStack.clear();
  handlingStack.clear();
  durationStack.clear();
  invincibleStack.clear();
  shockWaveStack.clear();
}

FlightBuffStatus FlightStatusConditionStack::ChackStatus(int index) const {
  // The speed factor alone decides; an entry that changes just acceleration or handling counts as
  // None.
  const float s = CheckSpeed(index);
  if (s > 1.0f) return FlightBuffStatus::Buff;
  if (s < 1.0f) return FlightBuffStatus::Debuff;
  return FlightBuffStatus::None;
}

bool FlightStatusConditionStack::DecrementDuration(FlightStatusStack /*rule*/, float deltaTime) {
  isChange = false;
  for (int i = 0; i < Count();) {
    durationStack[i] -= deltaTime;
    if (durationStack[i] <= 0.0f) {
      // The next entry moves into index i, so i stays put here; advancing would skip that entry's
      // countdown for this frame.
      RemoveAt(i);
      isChange = true;
    } else {
      ++i;
    }
  }
  return isChange;
}

// Multiplies onto the totals as they stand, so they must be 1 beforehand, which ConditionCheck
// sees to. Acceleration is divided instead: an entry of 2 turns totalAcc from 1 into 0.5.
void FlightStatusConditionStack::Product() {
  for (int i = 0; i < Count(); ++i) {
    totalMaxSpeed *= maxSpeedStack[i];
    totalAcc /= accStack[i];
    totalHandling *= handlingStack[i];
  }
}

void FlightStatusConditionStack::FirstEntry() {
  if (Count() == 0) return;  // nothing left to count: the totals stay neutral
  totalMaxSpeed = maxSpeedStack[0];
  totalAcc = 1.0f / accStack[0];
  totalHandling = handlingStack[0];
}

void FlightStatusConditionStack::ConditionCheck(FlightStatusStack rule, FlightBuffStatus nowstatus,
                                                bool difficultyHard) {
  // Resetting first gives the neutral result for the paths that return without combining anything.
  totalMaxSpeed = 1.0f;
  totalAcc = 1.0f;
  totalHandling = 1.0f;
  if (Count() == 0) return;

  switch (rule) {
    // Each entry counts: speed factors 1.2 and 0.5 give a total of 0.6.
    case FlightStatusStack::STACK:
      Product();
      return;
    case FlightStatusStack::MAX:
      return;  // conditions have no effect
    case FlightStatusStack::LAST:
      while (Count() > 1) RemoveAt(0);  // only the newest counts
      // After the trimming the newest condition sits at index 0, the one FirstEntry reads.
      FirstEntry();
      return;
    case FlightStatusStack::DOMINANCE:
      break;
  }

  // The early return on an empty stack keeps this index valid. The other rules have returned by
  // now, so the rest serves DOMINANCE alone.
  const FlightBuffStatus newest = ChackStatus(Count() - 1);
  switch (nowstatus) {
    case FlightBuffStatus::None:
      FirstEntry();
      return;
    case FlightBuffStatus::Buff:
      if (newest == FlightBuffStatus::Buff) {
        Product();
      } else if (newest == FlightBuffStatus::Debuff) {
        // On Hard the debuff multiplies with the running buffs; otherwise it is dropped and the
        // oldest entry sets the totals.
        if (difficultyHard) {
          Product();
        } else {
          RemoveAt(Count() - 1);
          FirstEntry();
        }
      }
      return;
    case FlightBuffStatus::Debuff:
      if (newest == FlightBuffStatus::Buff) {
        if (Count() >= 2) RemoveRange(0, Count() - 2);
        FirstEntry();
      } else if (newest == FlightBuffStatus::Debuff) {
        RemoveAt(Count() - 1);
        FirstEntry();
      }
      return;
  }
}
