#pragma once
// One of the four hair models: its renderer (slot 0 skin, slot 1 hair), a further material
// that takes the hair colour, and the three skin materials.
#include <optional>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/render/Renderer.h"
#include "room/avatar/AvatarBodyManager.h"

class AvatarHairManager : public engine::Component {
 public:
  using SKIN_COLOR = AvatarBodyManager::SKIN_COLOR;
  static constexpr const char* MainColor = "_MainColor";
  static constexpr int SkinSlot = 0;
  static constexpr int HairSlot = 1;

  engine::Ref<engine::SkinnedMeshRenderer> skinRenderer;
  engine::MaterialPtr hairMaterial;
  std::vector<engine::MaterialPtr> skinMaterialArray;

  void ChangeSkinColor(SKIN_COLOR color);
  void ChangeHairColor(engine::Color color);
  // The hair colour the model shows (slot 1's "_MainColor").
  engine::Color HairColor() const;
  void SetParentAndLocalPosition(engine::Transform* parent, std::optional<engine::Vector3> localPosition = {});

  void Awake() override;
  void Fields(engine::Archive& ar) override;
};
