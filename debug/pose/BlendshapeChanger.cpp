#include "debug/pose/BlendshapeChanger.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/input/Keyboard.h"

ENGINE_REGISTER_COMPONENT(BlendshapeChanger)

void BlendshapeChanger::Fields(engine::Archive& ar) {
  ar("mirtImportBlendshapeList", mirtImportBlendshapeList);
  ar.Records("characterMeshData", characterMeshData);
}

void BlendshapeChanger::Start() {
  blendShapeImporter = MirtImportBlendshapeList::Load(mirtImportBlendshapeList)->MirtFaceMorphe;
}

void BlendshapeChanger::Update() {
  if (!engine::Application::IsDebugBuild() || !engine::Keyboard::GetKeyDown(engine::KeyCode::I)) return;
  // The step comes before the paste, so with a at 0 the first press shows preset 1, and 7 wraps
  // back to 0.
  a = a == kKeyPresets - 1 ? 0 : a + 1;
  PasteWeightData(1, a);
}

void BlendshapeChanger::ChangeFace(int preset) { PasteWeightData(1, preset); }

void BlendshapeChanger::PasteWeightData(int character, int preset) {
  if (preset < 0 || preset >= static_cast<int>(blendShapeImporter.size())) {
    engine::Debug::LogError("BlendshapeChanger: no face preset " + std::to_string(preset));
    return;
  }
  if (character < 0 || character >= static_cast<int>(characterMeshData.size())) {
    engine::Debug::LogError("BlendshapeChanger: no character entry " + std::to_string(character));
    return;
  }
  const BlendShapeImporter& row = blendShapeImporter[static_cast<size_t>(preset)];
  weightArray.assign(row.bs.begin(), row.bs.end());
  const CharacterMeshData& entry = characterMeshData[static_cast<size_t>(character)];
  int index = 0;
  for (int i = 0; i < blendShapeCount; ++i) {
    // The row is flat but covers two meshes, so the renderer is switched at places 0 and 21.
    if (i == 0 || i == BlendShapeImporter::kFaceWeights) {
      const engine::Ref<engine::GameObject>& mesh = i == 0 ? entry.face_mesh : entry.eye_mesh;
      skinnedMeshRenderer = engine::Ref<engine::SkinnedMeshRenderer>(
          mesh ? mesh->GetComponent<engine::SkinnedMeshRenderer>() : nullptr);
      if (!skinnedMeshRenderer) {
        engine::Debug::LogError(std::string("BlendshapeChanger: the ") + (i == 0 ? "face" : "eye") +
                                " of entry " + std::to_string(character) + " has no skinned mesh");
        return;
      }
      // Each mesh numbers its own blend shapes from 0: place 20 goes to face shape 20, place 21 to
      // eye shape 0 and place 28 to eye shape 7.
      index = 0;
    }
    skinnedMeshRenderer->SetBlendShapeWeight(index++, static_cast<float>(weightArray[static_cast<size_t>(i)]));
  }
}
