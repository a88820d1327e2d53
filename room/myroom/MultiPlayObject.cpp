/*
 * Opens and closes the online menu in place of the base class's open and close animations.
 * Selecting checks the network first, and the collider, the IsOpen property and the menu then
 * change together. Separate helpers switch the entry to its coming-soon icon and change its
 * overview text.
 */
#include "room/myroom/MultiPlayObject.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/dialog/SystemDialogManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Log.h"
#include "engine/Reachability.h"
#include "engine/Registry.h"

void MultiPlayObject::Setup() {
  BaseRoomObject::Setup();
  // The base Setup does not set the type, so each derived object sets its own.
  objectType = MyRoomObjectType::MultiPlay;
}

void MultiPlayObject::SelectedAction() {
  if (!engine::Reachability::IsReachable()) {
    if (SystemDialogManager* dialogs = GameInstance::SystemDialogManager())
      dialogs->ShowText(StringID::MULTI_NETWORK_CHECK_ERROR);
    // A refused selection leaves the entry closed and its collider on, so the player can point at
    // it and try again.
    if (auto* c = collider.get()) c->SetEnabled(true);
    IsOpen.SetValue(false);
    return;
  }
  if (auto* c = collider.get()) c->SetEnabled(false);
  IsOpen.SetValue(true);
  if (AudioManager* am = GameInstance::AudioManager())
    am->PlaySE_2D(AudioContainerType::MasterScene, MS_OutGame_AC_Enum::SE_Room_OK, 0.5f);
  if (auto* menu = multiPlaySystem.get()) menu->OpenUI();
  else engine::Debug::LogWarning("MultiPlayObject: no online menu to open");
}

void MultiPlayObject::UnSelectedAction() {
  if (auto* c = collider.get()) c->SetEnabled(true);
  IsOpen.SetValue(false);
  if (auto* menu = multiPlaySystem.get()) menu->CloseUI();
}

void MultiPlayObject::ChangeIconToComingSoon() {
  auto* icon = multiIconSpriteRenderer.get();
  if (!icon) return;
  icon->sprite = comingSoonSprite;
  // The scale is set outright to 0.5 on each axis, not multiplied, so calling this again does not
  // shrink the icon further.
  icon->transform()->SetLocalScale(engine::Vector3(1, 1, 1) * ComingSoonIconScale);
}

void MultiPlayObject::ChangeOverviewText(StringID id) {
  LocalizeManager* lm = GameInstance::LocalizeManager();
  // Without a localize manager the text falls back to the id's enum name, which stays readable.
  overviewText.Set(lm ? lm->GetText(id) : std::string(engine::EnumName(id)));
}

void MultiPlayObject::Fields(engine::Archive& ar) {
  BaseRoomObject::Fields(ar);
  ar("multiPlaySystem", multiPlaySystem);
  ar("multiIconSpriteRenderer", multiIconSpriteRenderer);
  ar("comingSoonSprite", comingSoonSprite);
  overviewText.Fields(ar, "overviewText");
}

ENGINE_REGISTER_COMPONENT(MultiPlayObject)
