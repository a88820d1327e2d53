#pragma once
// The stored poses: one list of pose rows per character, in CharacterName order, read from
// one worksheet per character ("<folder>/<character>.csv", columns "id", "MotionName" and
// the 52 bone cells by name, in any order).
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "debug/pose/CharacterName.h"
#include "debug/pose/HumanoidPoseImporter.h"

class CharacterHumanoidPoseList {
 public:
  std::array<std::vector<HumanoidPoseImporter>, kCharacterCount> lists{};

  const std::vector<HumanoidPoseImporter>& Of(CharacterName c) const { return lists[static_cast<size_t>(c)]; }

  // Reads the folder's worksheets; a missing or broken one leaves that character's list
  // empty and is logged. `folder` is under the assets folder ("debug/poses").
  static std::shared_ptr<const CharacterHumanoidPoseList> Load(const std::string& folder);
  // The header line of a character's worksheet: "id,MotionName,Hips,...".
  static std::string HeaderLine();
};
