#pragma once
// One stored pose: its authored number and name, and one cell per bone in bone-list order
// (cells are filled by their column names, never by position).
#include <array>
#include <string>

#include "debug/pose/PoseCells.h"

struct HumanoidPoseImporter {
  int id{};
  std::string MotionName{};
  std::array<std::string, pose::kBoneCount> cells{};
};
