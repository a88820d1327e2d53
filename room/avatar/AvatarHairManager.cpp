/*
 * Keeps a hair model's skin and hair colours apart in two renderer slots. Awake fills the slots
 * that a short material list lacks. Skin changes swap the whole material, while hair changes write
 * the colour into the material in place, and into hairMaterial too so that both agree.
 */
#include "room/avatar/AvatarHairManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(AvatarHairManager)

void AvatarHairManager::Awake() {
  engine::Renderer* r = skinRenderer.get();
  if (!r) return;
  auto list = r->sharedMaterials();
  // A list that already has two slots is left alone, even if one is null, so the colour methods
  // test the slot again.
  if (list.size() < 2) {
    list.resize(2);
    if (!list[SkinSlot] && skinMaterialArray.size() > 1) list[SkinSlot] = skinMaterialArray[1];
    if (!list[HairSlot]) list[HairSlot] = std::make_shared<engine::Material>(name() + "_Hair");
    r->SetSharedMaterials(std::move(list));
  }
  if (!hairMaterial) hairMaterial = std::make_shared<engine::Material>(name() + "_HairExtra");
}

void AvatarHairManager::ChangeSkinColor(SKIN_COLOR color) {
  PutAvatarSkinMaterial(skinRenderer.get(), SkinSlot, skinMaterialArray, static_cast<int>(color), name());
}

void AvatarHairManager::ChangeHairColor(engine::Color color) {
  if (engine::Renderer* r = skinRenderer.get()) {
    const auto& list = r->sharedMaterials();
    if (list.size() > HairSlot && list[HairSlot]) list[HairSlot]->SetColor(MainColor, color);
  }
  if (hairMaterial) hairMaterial->SetColor(MainColor, color);
}

engine::Color AvatarHairManager::HairColor() const {
  if (const engine::Renderer* r = skinRenderer.get()) {
    const auto& list = r->sharedMaterials();
    if (list.size() > HairSlot && list[HairSlot]) return list[HairSlot]->GetColor(MainColor);
  }
  // White also stands for a missing renderer or slot.
  return engine::Color::white();
}

void AvatarHairManager::SetParentAndLocalPosition(engine::Transform* parent, std::optional<engine::Vector3> localPosition) {
  transform()->SetParent(parent, false);
  transform()->SetLocalPosition(localPosition.value_or(engine::Vector3{}));
}

void AvatarHairManager::Fields(engine::Archive& ar) {
  ar("skinRenderer", skinRenderer);
  // Zero or one material goes through the list helper; on reading, an empty list leaves the
  // present hairMaterial.
  std::vector<engine::MaterialPtr> extra;
  if (hairMaterial) extra.push_back(hairMaterial);
  AvatarSkinMaterialFields(ar, "hairMaterial", extra);
  if (ar.reading() && !extra.empty()) hairMaterial = extra[0];
  AvatarSkinMaterialFields(ar, "skinMaterialArray", skinMaterialArray);
}
