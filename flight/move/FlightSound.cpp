/*
 * Forwards a clip request to the audio manager as a 2D effect and drops it silently when there is
 * no manager.
 */
#include "flight/move/FlightSound.h"

#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"

void FlightSound::PlayMasterSceneSE(std::string_view clipName, float volume) {
  if (AudioManager* audio = GameInstance::AudioManager()) audio->PlaySE_2D(AudioContainerType::MasterScene, clipName, volume);
}
