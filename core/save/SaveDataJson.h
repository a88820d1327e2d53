#pragma once
// The current save record as JSON, for the save tool, for tests that prepare a save in a
// given state, and for a result that must be taken back whole. Members keep their record
// names; arrays are JSON arrays, the challenge flags an array of per-stage rows, the
// difficulty its name, an absent array or nested record null. A float that is not finite
// is the string "NaN", "Infinity" or "-Infinity", since JSON has no such numbers.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "core/save/SaveDataTypes.h"

namespace save_json {

// A member of the wrong JSON type or out of its type's range; what() names the member.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

nlohmann::ordered_json ToJson(const SaveDataTypes::GameData_v1_2_0& record);

// Sets the members the JSON names and leaves the others as they are. An array or nested
// record the record already has is changed in place, so whoever holds it sees the new
// values. Unknown keys are refused. Throws FormatError, after which `record` may be partly
// assigned.
void Assign(SaveDataTypes::GameData_v1_2_0& record, const nlohmann::ordered_json& json);

}  // namespace save_json
