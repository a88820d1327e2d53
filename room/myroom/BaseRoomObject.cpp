/*
 * Gives the room's selectable objects their shared open, close and hover behaviour. Opening and
 * closing switch the collider and the IsOpen property together, while pointer enter and exit drive
 * the title and the menu effect. One timer subscription, shared by the exit and effect methods,
 * decides when that effect returns.
 */
#include "room/myroom/BaseRoomObject.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Find.h"
#include "engine/ReactiveTime.h"
#include "room/myroom/MyRoomSceneManager.h"

namespace {
void PlayRoomSE(MS_OutGame_AC_Enum clip) {
  if (AudioManager* am = GameInstance::AudioManager()) am->PlaySE_2D(AudioContainerType::MasterScene, clip, 0.5f);
}
}  // namespace

void BaseRoomObject::Setup() {
  myRoomSceneManager = engine::FindObjectOfType<MyRoomSceneManager>(true);
  collider = GetComponent<engine::Collider>();
  if (auto* title = titleRootObject.get()) title->SetActive(false);
}

void BaseRoomObject::PlayAnimation(AnimationName name) {
  // The enum member's name is the animation's name, so renaming a member changes which animation
  // is asked for.
  if (auto* player = animationPlayer.get()) player->Play(std::string(engine::EnumName(name)));
}

void BaseRoomObject::SelectedAction() {
  PlayAnimation(AnimationName::MyRoomContentOpen);
  // An open object gives up its collider so the wand cannot hit it again; UnSelectedAction gives
  // it back.
  if (auto* c = collider.get()) c->SetEnabled(false);
  IsOpen.SetValue(true);
  PlayRoomSE(MS_OutGame_AC_Enum::SE_Room_OK);
}

void BaseRoomObject::UnSelectedAction() {
  PlayAnimation(AnimationName::MyRoomContentClose);
  if (auto* c = collider.get()) c->SetEnabled(true);
  IsOpen.SetValue(false);
}

void BaseRoomObject::RaycastEnter() {
  if (auto* title = titleRootObject.get()) title->SetActive(true);
  PlayRoomSE(MS_OutGame_AC_Enum::SE_Room_Hover);
  SetMenuVFXActive(false);
}

void BaseRoomObject::RaycastExit(bool startMenuVFXTimer) {
  if (auto* title = titleRootObject.get()) title->SetActive(false);
  if (!startMenuVFXTimer) return;
  // Dropping the earlier timer restarts the full wait of 5000 ms, so two exits in a row leave one
  // pending timer.
  showMenuVFXTimerDisposable.Dispose();
  showMenuVFXTimerDisposable = engine::Observable::Timer(
      MSecIntervalOfShowMenuVFX,
      [this] {
        if (auto* vfx = menuVFX.get()) vfx->SetActive(true);
      },
      this);
}

void BaseRoomObject::SetMenuVFXActive(bool active) {
  if (auto* vfx = menuVFX.get()) vfx->SetActive(active);
  // The pending timer is cancelled for either value; otherwise it could turn the effect back on
  // after it was hidden, as when the wand returns within the wait.
  showMenuVFXTimerDisposable.Dispose();
}

void BaseRoomObject::Fields(engine::Archive& ar) {
  ar("animationPlayer", animationPlayer);
  ar("titleRootObject", titleRootObject);
  ar("uxRootObject", uxRootObject);
  ar("menuVFX", menuVFX);
  ar("closeButton", closeButton);
}
