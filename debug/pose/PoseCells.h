#pragma once
// The 52 bones a stored pose holds, in the order of the pose rows and the exporter's columns,
// and the text of one bone's cell: "x|y|z|w|px|py|pz", the local rotation then the local
// position, numbers with a point whatever the locale and at most seven significant digits.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/animation/HumanBodyBones.h"

namespace pose {

constexpr int kBoneCount = 52;

struct PoseBone {
  const char* cell;  // the column and field name
  engine::HumanBodyBones bone;
};

// Bone-list order: the upper leg before the lower leg, the left hand's fingers before the
// right's, each thumb to little finger, proximal to distal.
const std::array<PoseBone, kBoneCount>& Bones();
// The bone-list index of a cell name; -1 when no bone has it.
int BoneIndex(std::string_view cell);

// The rotation a cell holds (its first four numbers), normalised; nullopt with `why` when it
// has fewer than four numbers, a number that does not parse, or no length.
std::optional<engine::Quaternion> ParseCell(std::string_view cell, std::string* why = nullptr);
std::string FormatCell(const engine::Quaternion& rotation, const engine::Vector3& position);
// One number as a cell writes it: shortest of up to seven significant digits.
std::string FormatNumber(float v);

}  // namespace pose
