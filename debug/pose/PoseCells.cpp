/*
 * Ties the cell names to the humanoid bones and converts between a bone's cell text and numbers.
 * The place of an entry in the table is the index that BoneIndex returns, so the table's order is
 * part of the contract. FormatCell writes seven numbers while ParseCell reads only the first four,
 * so a position does not come back through it. Both directions use charconv, which ignores the
 * locale.
 */
#include "debug/pose/PoseCells.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace pose {

using B = engine::HumanBodyBones;

const std::array<PoseBone, kBoneCount>& Bones() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // Hips is 0, Head 21, L_ThumbProximal 22 and R_LittleDistal 51. Keep the entries equal in number
  // to kBoneCount: a shorter table still compiles, and its null names would break the comparison
  // in BoneIndex.
  static const std::array<PoseBone, kBoneCount> bones{{
      {"Hips", B::Hips},
      {"Spine", B::Spine},
      {"Chest", B::Chest},
      {"UpperChest", B::UpperChest},
      {"L_Shoulder", B::LeftShoulder},
      {"L_UpperArm", B::LeftUpperArm},
      {"L_LowerArm", B::LeftLowerArm},
      {"L_Hand", B::LeftHand},
      {"R_Shoulder", B::RightShoulder},
      {"R_UpperArm", B::RightUpperArm},
      {"R_LowerArm", B::RightLowerArm},
      {"R_Hand", B::RightHand},
      {"L_UpperLeg", B::LeftUpperLeg},
      {"L_LowerLeg", B::LeftLowerLeg},
      {"L_Foot", B::LeftFoot},
      {"L_Toes", B::LeftToes},
      {"R_UpperLeg", B::RightUpperLeg},
      {"R_LowerLeg", B::RightLowerLeg},
      {"R_Foot", B::RightFoot},
      {"R_Toes", B::RightToes},
      {"Neck", B::Neck},
      {"Head", B::Head},
      {"L_ThumbProximal", B::LeftThumbProximal},
      {"L_ThumbIntermediate", B::LeftThumbIntermediate},
      {"L_ThumbDistal", B::LeftThumbDistal},
      {"L_IndexProximal", B::LeftIndexProximal},
      {"L_IndexIntermediate", B::LeftIndexIntermediate},
      {"L_IndexDistal", B::LeftIndexDistal},
      {"L_MiddleProximal", B::LeftMiddleProximal},
      {"L_MiddleIntermediate", B::LeftMiddleIntermediate},
      {"L_MiddleDistal", B::LeftMiddleDistal},
      {"L_RingProximal", B::LeftRingProximal},
      {"L_RingIntermediate", B::LeftRingIntermediate},
      {"L_RingDistal", B::LeftRingDistal},
      {"L_LittleProximal", B::LeftLittleProximal},
      {"L_LittleIntermediate", B::LeftLittleIntermediate},
      {"L_LittleDistal", B::LeftLittleDistal},
      {"R_ThumbProximal", B::RightThumbProximal},
      {"R_ThumbIntermediate", B::RightThumbIntermediate},
      {"R_ThumbDistal", B::RightThumbDistal},
      {"R_IndexProximal", B::RightIndexProximal},
      {"R_IndexIntermediate", B::RightIndexIntermediate},
      {"R_IndexDistal", B::RightIndexDistal},
      {"R_MiddleProximal", B::RightMiddleProximal},
      {"R_MiddleIntermediate", B::RightMiddleIntermediate},
      {"R_MiddleDistal", B::RightMiddleDistal},
      {"R_RingProximal", B::RightRingProximal},
      {"R_RingIntermediate", B::RightRingIntermediate},
      {"R_RingDistal", B::RightRingDistal},
      {"R_LittleProximal", B::RightLittleProximal},
      {"R_LittleIntermediate", B::RightLittleIntermediate},
      {"R_LittleDistal", B::RightLittleDistal},
  }};
  return bones;
}

int BoneIndex(std::string_view cell) {
  const auto& bones = Bones();
  // The match is exact, upper and lower case included: "L_Hand" gives 7, "l_hand" gives -1.
  for (int i = 0; i < kBoneCount; ++i)
    if (cell == bones[static_cast<size_t>(i)].cell) return i;
  return -1;
}

std::optional<engine::Quaternion> ParseCell(std::string_view cell, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<engine::Quaternion> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  float v[4]{};
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    // `at` stands one past the last bar, or one past the end when no bar was left. For "1|0" it
    // goes 0, 2, 4, and 4 is beyond the size 3, so the third number is missing. "1|0|" fails later
    // instead, on an empty third number.
    if (at > cell.size()) return fail("fewer than four numbers");
    const size_t bar = std::min(cell.find('|', at), cell.size());
    const std::string_view number = cell.substr(at, bar - at);
    const auto r = std::from_chars(number.data(), number.data() + number.size(), v[i]);
    // from_chars stops at the first character it cannot use, so the end pointer is compared to
    // refuse text such as "1.5x". It also accepts "inf" and "nan", which the finite test refuses.
    if (number.empty() || r.ec != std::errc() || r.ptr != number.data() + number.size() || !std::isfinite(v[i]))
      return fail("\"" + std::string(number) + "\" is not a number");
    at = bar + 1;
  }
  engine::Quaternion q{v[0], v[1], v[2], v[3]};
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Tested before the division below. "0|0|0|2" has length 2 and becomes 0, 0, 0, 1, while four
  // zeros are refused.
  if (!(length > 1e-6f)) return fail("the rotation has no length");
  return engine::Quaternion{q.x / length, q.y / length, q.z / length, q.w / length};
}

std::string FormatNumber(float v) {
  char buf[32];
  // The general format drops trailing zeros: 1 is written "1" and a third "0.3333333". The longest
  // results, such as "-1.234567e-38", take 13 characters, so the buffer cannot run out.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
  return std::string(buf, r.ptr);
}

std::string FormatCell(const engine::Quaternion& r, const engine::Vector3& p) {
  std::string out;
  // The order is the cell's layout; no rotation at the origin gives "0|0|0|1|0|0|0".
  for (float v : {r.x, r.y, r.z, r.w, p.x, p.y, p.z}) {
    if (!out.empty()) out += '|';
    out += FormatNumber(v);
  }
  return out;
}

}  // namespace pose
