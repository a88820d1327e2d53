/*
 * Gives the avatar steps their shared pointer handling. ActivateUIRayCaster adds press, enter and
 * exit handlers to the dominant hand's pointer, and each asks Handles whether this step is current
 * and knows the object before it acts. PhaseInit and PhaseDispose switch the flag that Handles
 * reads, so the handlers can stay registered while another step runs.
 */
#include "room/avatar/BaseAvatarSelectPhaseManager.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_AvatarSelect_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "room/avatar/AvatarSelectPhaseManager.h"

ENGINE_REGISTER_COMPONENT(BaseAvatarSelectPhaseManager)

void BaseAvatarSelectPhaseManager::PhaseInit() { isNowThisPhase = true; }

void BaseAvatarSelectPhaseManager::PhaseDispose() {
  if (AvatarSelectPhaseManager* m = phaseManager()) m->AllBodyReturnPosition();
  isNowThisPhase = false;
}

bool BaseAvatarSelectPhaseManager::Handles(engine::GameObject* hit) const {
  // The null test has to come before name(). count() looks the name up without adding it, as the
  // [] operator would.
  return isNowThisPhase && hit && dicAction.count(hit->name()) > 0;
}

void BaseAvatarSelectPhaseManager::ActivateUIRayCaster(bool isHairPhase) {
  isRegisterRayEvent = true;
  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  handUIRaycater = pointers ? pointers->DominantHandRaycaster : engine::Ref<UIRaycaster>{};
  UIRaycaster* pointer = handUIRaycater.get();
  if (!pointer) {
    engine::Debug::LogWarning(name() + ": no dominant-hand pointer");
    return;
  }
  auto play = [](MS_AvatarSelect_AC_Enum clip) {
    if (AudioManager* audio = GameInstance::AudioManager()) audio->PlaySE_2D(AudioContainerType::MasterScene, clip, 0.5f);
  };
  pointer->AddOnTriggerDownEvent(
      [this, play](engine::GameObject* hit) {
        if (!Handles(hit)) return;
        play(MS_AvatarSelect_AC_Enum::SE_Room_OK2);
        // Runs a copy, so an action that changes dicAction cannot destroy the function while it is
        // executing. at() finds the entry because Handles has just checked for it.
        auto action = dicAction.at(hit->name());
        action();
      },
      this);
  pointer->AddOnRaycastEnterEvent(
      [this, play, isHairPhase](engine::GameObject* hit) {
        if (!Handles(hit)) return;
        play(MS_AvatarSelect_AC_Enum::SE_Room_Hover);
        if (!isHairPhase) hit->transform()->SetLocalScale({HoverScale, HoverScale, HoverScale});
      },
      this);
  pointer->AddOnRaycastExitEvent(
      [this, isHairPhase](engine::GameObject* hit) {
        if (!Handles(hit) || isHairPhase) return;
        hit->transform()->SetLocalScale({1, 1, 1});
      },
      this);
}

void BaseAvatarSelectPhaseManager::Fields(engine::Archive& ar) { ar("avatarSelectPhaseManager", avatarSelectPhaseManager); }
