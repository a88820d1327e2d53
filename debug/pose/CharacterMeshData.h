#pragma once
// One character of the preview scene: its model (with the humanoid animator), and the objects
// of its face and eye meshes.
#include "debug/pose/CharacterName.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

struct CharacterMeshData {
  CharacterName characterName{CharacterName::Mirt};
  engine::Ref<engine::GameObject> characterModel{};
  engine::Ref<engine::GameObject> face_mesh{};
  engine::Ref<engine::GameObject> eye_mesh{};

  void Fields(engine::Archive& ar) {
    ar("characterName", characterName);
    ar("characterModel", characterModel);
    ar("face_mesh", face_mesh);
    ar("eye_mesh", eye_mesh);
  }
};
