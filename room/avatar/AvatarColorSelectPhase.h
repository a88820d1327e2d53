#pragma once
// The colour phase: the chosen body and hair stand at the phase's spot; three skin pickers
// recolour the model and the player's own hands at once, and the hair takes the colour
// picker's colour every frame.
#include "flight/rig/PlayerHandStateChanger.h"
#include "room/avatar/AvatarBodyManager.h"
#include "room/avatar/AvatarHairManager.h"
#include "room/avatar/BaseAvatarSelectPhaseManager.h"
#include "room/avatar/HueColorPickerManager.h"

class AvatarColorSelectPhase : public BaseAvatarSelectPhaseManager {
 public:
  static constexpr const char* Light = "Selecter_Color_Light";
  static constexpr const char* Medium = "Selecter_Color_Medium";
  static constexpr const char* Dark = "Selecter_Color_Dark";
  static constexpr const char* PlayerHandManagerName = "PlayerHandManager";

  engine::Ref<engine::Transform> avatarPosition;
  engine::Ref<HueColorPickerManager> colorPickerManager;
  engine::Ref<PlayerHandStateChanger> playerHandStateChanger;
  engine::Ref<AvatarBodyManager> selectedAvatarBody;
  engine::Ref<AvatarHairManager> selectedAvatarHair;

  void PhaseInit() override;
  void SetSelectedAvatar();
  void SetHairColor();
  void SelectSkinColor_Light() { SelectSkin(AvatarBodyManager::SKIN_COLOR::LIGHT); }
  void SelectSkinColor_Medium() { SelectSkin(AvatarBodyManager::SKIN_COLOR::MEDIUM); }
  void SelectSkinColor_Dark() { SelectSkin(AvatarBodyManager::SKIN_COLOR::DARK); }

  void Update() override { SetHairColor(); }
  void Fields(engine::Archive& ar) override;

 private:
  void SelectSkin(AvatarBodyManager::SKIN_COLOR color);
};
