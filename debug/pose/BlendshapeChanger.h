#pragma once
// Face presets of the preview scene: I (development builds) steps through presets 0 to 7 on
// character entry 1; ChangeFace applies any preset there. It also holds the character list
// that the pose tool reads.
#include <memory>
#include <string>
#include <vector>

#include "debug/pose/BlendShapeImporter.h"
#include "debug/pose/CharacterMeshData.h"
#include "debug/pose/MirtImportBlendshapeList.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Renderer.h"

class BlendshapeChanger : public engine::Component {
 public:
  static constexpr int blendShapeCount = BlendShapeImporter::kWeights;
  static constexpr int kKeyPresets = 8;  // I cycles 0 to 7

  std::string mirtImportBlendshapeList = "debug/faces/MirtFaceMorphe.csv";
  std::vector<CharacterMeshData> characterMeshData;
  std::vector<BlendShapeImporter> blendShapeImporter;
  std::vector<int> weightArray;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  int a = 0;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

  void ChangeFace(int preset);
  void PasteWeightData(int character, int preset);
};
