#pragma once
// Checks every value of a record read from a file and puts what is out of its range back in
// it, so that a damaged or edited save can neither freeze progress nor stop the broom: ids
// into their ranges, per-stage arrays to the stage count (keeping what is there), broken
// best records and currencies to "nothing yet", levels to their maximum, broken settings to
// their defaults. Values in range are never touched.
#include <string>
#include <vector>

#include "core/save/SaveDataTypes.h"

namespace save_repair {

// Repairs `record` in place, taking defaults from `newGame` (a new game's record). Returns
// one message per repaired member, each starting with the member's name.
std::vector<std::string> Repair(SaveDataTypes::GameData_v1_2_0& record, const SaveDataTypes::GameData_v1_2_0& newGame);

// The settings' ranges, shared with whoever checks a setting before storing it.
constexpr float kMinStartHeadHeight = 0.3f;  // metres in the rig's space
constexpr float kMaxStartHeadHeight = 2.5f;
constexpr float kMinVolume = -80.0f;  // dB as handed to the mixer; -80 is silence
constexpr float kMaxVolume = 20.0f;

}  // namespace save_repair
