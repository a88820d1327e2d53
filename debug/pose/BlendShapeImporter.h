#pragma once
// One face preset: 29 blend-shape weights, the first 21 for the face mesh, the last 8 for
// the eyes.
#include <array>
#include <string>

struct BlendShapeImporter {
  static constexpr int kWeights = 29;
  static constexpr int kFaceWeights = 21;

  int id{};
  std::string face_name{};
  std::array<int, kWeights> bs{};  // bs0 to bs28
};
