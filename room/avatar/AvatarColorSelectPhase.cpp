/*
 * Dresses the chosen body and hair in the colours the player picks. PhaseInit fetches both models
 * from the phase manager by id, so bodyID and hairID must be set by then, and resets the skin to
 * MEDIUM. After that a skin pick goes through SelectSkin, while Update copies the picker's hair
 * colour to the model and the manager each frame, so the record is current when Next is pressed.
 */
#include "room/avatar/AvatarColorSelectPhase.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "room/avatar/AvatarSelectPhaseManager.h"

ENGINE_REGISTER_COMPONENT(AvatarColorSelectPhase)

void AvatarColorSelectPhase::PhaseInit() {
  if (!isRegisterRayEvent) {
    dicAction[Light] = [this] { SelectSkinColor_Light(); };
    dicAction[Medium] = [this] { SelectSkinColor_Medium(); };
    dicAction[Dark] = [this] { SelectSkinColor_Dark(); };
    ActivateUIRayCaster(false);
  }
  AvatarSelectPhaseManager* m = phaseManager();
  if (m) m->SetButtonLanguage(StringID::AVATAR_UI_NEXT);
  SetSelectedAvatar();
  if (colorPickerManager) colorPickerManager->Init();
  // Must agree with the MEDIUM that SetSelectedAvatar puts on the models: with no pick, this is
  // the skin that gets stored.
  if (m) m->skinColorID = static_cast<int>(AvatarBodyManager::SKIN_COLOR::MEDIUM);
  engine::GameObject* hands = engine::GameObject::Find(PlayerHandManagerName);
  playerHandStateChanger = hands ? hands->GetComponent<PlayerHandStateChanger>() : nullptr;
  BaseAvatarSelectPhaseManager::PhaseInit();
}

void AvatarColorSelectPhase::SetSelectedAvatar() {
  AvatarSelectPhaseManager* m = phaseManager();
  if (!m) return;
  selectedAvatarBody = m->GetBodyManager(m->bodyID);
  selectedAvatarHair = m->GetHairManager(m->hairID);
  AvatarBodyManager* body = selectedAvatarBody.get();
  AvatarHairManager* hair = selectedAvatarHair.get();
  if (!body || !hair) return;
  body->SetParentAndLocalPosition(avatarPosition.get(), engine::Vector3{});
  // Both models share one parent, so this body's head offset is what places the hair on its head.
  hair->SetParentAndLocalPosition(avatarPosition.get(), m->HeadOffset(m->bodyID));
  body->gameObject()->SetActive(true);
  body->ChangeSkinColor(AvatarBodyManager::SKIN_COLOR::MEDIUM);
  hair->ChangeSkinColor(AvatarBodyManager::SKIN_COLOR::MEDIUM);
}

void AvatarColorSelectPhase::SetHairColor() {
  HueColorPickerManager* picker = colorPickerManager.get();
  AvatarHairManager* hair = selectedAvatarHair.get();
  AvatarSelectPhaseManager* m = phaseManager();
  if (!picker || !hair || !m) return;
  const engine::Color color = picker->GetSelectedColor();
  hair->ChangeHairColor(color);
  m->SetHairColorValue(color);
}

void AvatarColorSelectPhase::SelectSkin(AvatarBodyManager::SKIN_COLOR color) {
  // The id is stored even if a model or the hands are missing, so the record does not depend on
  // what is shown.
  if (AvatarSelectPhaseManager* m = phaseManager()) m->skinColorID = static_cast<int>(color);
  if (AvatarBodyManager* body = selectedAvatarBody.get()) body->ChangeSkinColor(color);
  if (AvatarHairManager* hair = selectedAvatarHair.get()) hair->ChangeSkinColor(color);
  if (PlayerHandStateChanger* hands = playerHandStateChanger.get())
    hands->SkinColorChange(false, static_cast<std::uint8_t>(color));
}

void AvatarColorSelectPhase::Fields(engine::Archive& ar) {
  BaseAvatarSelectPhaseManager::Fields(ar);
  ar("avatarPosition", avatarPosition);
  ar("colorPickerManager", colorPickerManager);
}
