/*
 * Draws a number when the object is enabled, maps it to a clip through VoiceFor and plays that as
 * a 2D sound; without an audio manager it stays silent.
 */
#include "core/ui/KORVEXLogoVoicePlayer.h"

#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Random.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(KORVEXLogoVoicePlayer)

IS_GameInstance_AC_Enum KORVEXLogoVoicePlayer::VoiceFor(int r) {
  switch (r) {
    case 1: return IS_GameInstance_AC_Enum::VOD_KORVEX_Mirt;
    case 2: return IS_GameInstance_AC_Enum::VOD_KORVEX_Pelva;
    case 3: return IS_GameInstance_AC_Enum::VOD_KORVEX_Orvy;
    case 4: return IS_GameInstance_AC_Enum::VOD_KORVEX_Selka;
    case 5: return IS_GameInstance_AC_Enum::VOD_KORVEX_Brisca;
    case 6: return IS_GameInstance_AC_Enum::VOD_KORVEX_Tamarika;
    // Covers a draw of 7 and also anything out of range, so a clip is returned for whatever r is
    // passed.
    default: return IS_GameInstance_AC_Enum::VOD_KORVEX_Gretbot;
  }
}

void KORVEXLogoVoicePlayer::OnEnable() {
  // The end value 8 is exclusive.
  int r = engine::Random::Range(1, 8);
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::GameInstance, static_cast<int>(VoiceFor(r)), 0.5f);
}
