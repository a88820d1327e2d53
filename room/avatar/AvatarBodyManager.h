#pragma once
// One of the three avatar bodies: its renderer (material slot 1 is the skin) and the three
// skin materials it can wear.
#include <optional>
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/render/Renderer.h"

#define AVATAR_SKIN_COLOR_MEMBERS(X) X(LIGHT, 0) X(MEDIUM, 1) X(DARK, 2)

class AvatarBodyManager : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(SKIN_COLOR, int, AVATAR_SKIN_COLOR_MEMBERS)
  static constexpr int SkinSlot = 1;

  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  // Indexed by SKIN_COLOR; stored as material names.
  std::vector<engine::MaterialPtr> skinMaterialArray;

  void ChangeSkinColor(SKIN_COLOR color);
  void SetParentAndLocalPosition(engine::Transform* parent, std::optional<engine::Vector3> localPosition = {});

  void Awake() override;
  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(AvatarBodyManager::SKIN_COLOR, AVATAR_SKIN_COLOR_MEMBERS)

// The skin materials of a model, stored by name; shared by the body and hair models.
void AvatarSkinMaterialFields(engine::Archive& ar, const char* key, std::vector<engine::MaterialPtr>& materials);
// Puts a model's skin material of `color` into `slot` of its renderer (the list grown as
// needed); false with an error when the model has no such material.
bool PutAvatarSkinMaterial(engine::Renderer* renderer, int slot, const std::vector<engine::MaterialPtr>& materials,
                           int color, const std::string& owner);
