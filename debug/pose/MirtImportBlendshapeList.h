#pragma once
// The stored face presets, read from a worksheet with the columns "id", "face_name" and
// "bs0" to "bs28".
#include <memory>
#include <string>
#include <vector>

#include "debug/pose/BlendShapeImporter.h"

class MirtImportBlendshapeList {
 public:
  std::vector<BlendShapeImporter> MirtFaceMorphe;

  // `path` is under the assets folder ("debug/faces/MirtFaceMorphe.csv"). A missing or broken
  // worksheet gives no presets and is logged; a bad weight refuses its row.
  static std::shared_ptr<const MirtImportBlendshapeList> Load(const std::string& path);
};
