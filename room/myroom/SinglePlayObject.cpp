/*
 * Opens and closes the stage map with its music. Selecting starts the music and defers the map's
 * own set-up to a zero-delay timer; Update then waits for the open animation to end before it
 * brings in the pins, the highlight and the voice. isOpenAnimPlay links the two, and unselecting
 * cancels whatever is still pending.
 */
#include "room/myroom/SinglePlayObject.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/ReactiveTime.h"
#include "engine/Registry.h"
#include "room/map/SelectMapSceneManager.h"

namespace {
void PlayMusic(MS_OutGame_AC_Enum clip) {
  if (AudioManager* am = GameInstance::AudioManager())
    am->PlayBGM(AudioContainerType::MasterScene, static_cast<int>(clip), 0.5f, 1.0f);
}
}  // namespace

void SinglePlayObject::Setup() {
  BaseRoomObject::Setup();
  objectType = MyRoomObjectType::SinglePlay;
}

void SinglePlayObject::SelectedAction() {
  BaseRoomObject::SelectedAction();
  // Drops a timer left from an earlier selection, so InitSelectState runs once per opening.
  nextFrame_.Dispose();
  nextFrame_ = engine::Observable::Timer(0, [this] {
    if (SelectMapSceneManager* map = selectMapSceneManager.get()) map->InitSelectState();
  }, this);
  isOpenAnimPlay = true;
  PlayMusic(MS_OutGame_AC_Enum::BGM_Room_Map);
}

void SinglePlayObject::Update() {
  if (!isOpenAnimPlay || IsAnimationPlaying()) return;
  // Cleared first, so the steps below run once per opening and not every frame.
  isOpenAnimPlay = false;
  SelectMapSceneManager* map = selectMapSceneManager.get();
  if (map) map->ChangeStagePinState();
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (map && save && !save->IsMyRoomTutorialClear(SaveDataManager::MyRoomTutorial::FocusSinglePlayStagePin))
    if (TutorialFocus* focus = map->TutorialFocusObject()) focus->gameObject()->SetActive(true);
  if (AudioManager* am = GameInstance::AudioManager())
    am->PlaySE_2D(AudioContainerType::MasterScene, static_cast<int>(MS_OutGame_AC_Enum::VOD_StageSelect_Quib), 0.5f);
}

void SinglePlayObject::UnSelectedAction() {
  BaseRoomObject::UnSelectedAction();
  // Closing early must stop the deferred set-up and the after-animation steps, or they would act
  // on a map already closed.
  nextFrame_.Dispose();
  isOpenAnimPlay = false;
  if (SelectMapSceneManager* map = selectMapSceneManager.get()) {
    if (TutorialFocus* focus = map->TutorialFocusObject()) focus->gameObject()->SetActive(false);
    map->CloseLumethCupAnimation();
  }
  PlayMusic(MS_OutGame_AC_Enum::BGM_Room_Default);
}

void SinglePlayObject::Fields(engine::Archive& ar) {
  BaseRoomObject::Fields(ar);
  ar("selectMapSceneManager", selectMapSceneManager);
}

ENGINE_REGISTER_COMPONENT(SinglePlayObject)
