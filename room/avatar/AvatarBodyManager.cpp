/*
 * Dresses an avatar body by swapping shared materials in its renderer's skin slot.
 * PutAvatarSkinMaterial does the swap for bodies and hair models alike, so both refuse a missing
 * colour in the same way; Awake uses it for a default and ChangeSkinColor for a pick.
 * AvatarSkinMaterialFields saves the materials as bare names and builds them anew on load.
 */
#include "room/avatar/AvatarBodyManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(AvatarBodyManager)

void AvatarSkinMaterialFields(engine::Archive& ar, const char* key, std::vector<engine::MaterialPtr>& materials) {
  std::vector<std::string> names;
  // A null entry is written as an empty name, so the positions, which are the colour numbers,
  // hold.
  if (ar.writing())
    for (const auto& m : materials) names.push_back(m ? m->name() : std::string());
  ar(key, names);
  // If no names come in, the present materials stay.
  if (ar.reading() && !names.empty()) {
    materials.clear();
    for (const auto& n : names) materials.push_back(std::make_shared<engine::Material>(n));
  }
}

bool PutAvatarSkinMaterial(engine::Renderer* renderer, int slot, const std::vector<engine::MaterialPtr>& materials,
                           int color, const std::string& owner) {
  if (!renderer) return false;
  if (color < 0 || color >= static_cast<int>(materials.size()) || !materials[static_cast<size_t>(color)]) {
    engine::Debug::LogError(owner + ": no skin material for colour " + std::to_string(color));
    return false;
  }
  auto list = renderer->sharedMaterials();
  // A list of one material grows to two for slot 1; materials already in it keep their slots.
  if (static_cast<int>(list.size()) <= slot) list.resize(static_cast<size_t>(slot) + 1);
  list[static_cast<size_t>(slot)] = materials[static_cast<size_t>(color)];
  renderer->SetSharedMaterials(std::move(list));
  return true;
}

void AvatarBodyManager::Awake() {
  engine::Renderer* r = skinnedMeshRenderer.get();
  // Fills the slot only when the renderer lacks it, so a skin the scene has set stays.
  if (r && static_cast<int>(r->sharedMaterials().size()) <= SkinSlot && skinMaterialArray.size() > 1)
    PutAvatarSkinMaterial(r, SkinSlot, skinMaterialArray, static_cast<int>(SKIN_COLOR::MEDIUM), name());
}

void AvatarBodyManager::ChangeSkinColor(SKIN_COLOR color) {
  PutAvatarSkinMaterial(skinnedMeshRenderer.get(), SkinSlot, skinMaterialArray, static_cast<int>(color), name());
}

void AvatarBodyManager::SetParentAndLocalPosition(engine::Transform* parent, std::optional<engine::Vector3> localPosition) {
  transform()->SetParent(parent, false);
  transform()->SetLocalPosition(localPosition.value_or(engine::Vector3{}));
}

void AvatarBodyManager::Fields(engine::Archive& ar) {
  ar("skinnedMeshRenderer", skinnedMeshRenderer);
  AvatarSkinMaterialFields(ar, "skinMaterialArray", skinMaterialArray);
}
