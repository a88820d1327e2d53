#pragma once
// The save-record reads and writes that the language and sound managers make. The save
// manager grows its accessors over time; until one exists these give the new-record value
// (language 0, which start-up replaces by the device language; 0 dB).
#include "core/save/SaveDataManager.h"

namespace save_access {

template <class S>
int TextLanguage(S* s) {
  if constexpr (requires { s->GetTextLanguage(); }) return s ? s->GetTextLanguage() : 0;
  else return 0;
}
template <class S>
int VoiceLanguage(S* s) {
  if constexpr (requires { s->GetVoiceLanguage(); }) return s ? s->GetVoiceLanguage() : 0;
  else return 0;
}
template <class S>
void SetTextLanguage(S* s, int language) {
  if constexpr (requires { s->SetTextLanguage(language); }) {
    if (s) s->SetTextLanguage(language);
  }
}
template <class S>
void SetVoiceLanguage(S* s, int language) {
  if constexpr (requires { s->SetVoiceLanguage(language); }) {
    if (s) s->SetVoiceLanguage(language);
  }
}

enum class Volume { Master, BGM, SE, Voice };
template <class S>
float GetVolume(S* s, Volume which) {
  if (!s) return 0.0f;
  switch (which) {
    case Volume::Master:
      if constexpr (requires { s->GetMasterVolume(); }) return s->GetMasterVolume();
      break;
    case Volume::BGM:
      if constexpr (requires { s->GetBGMVolume(); }) return s->GetBGMVolume();
      break;
    case Volume::SE:
      if constexpr (requires { s->GetSEVolume(); }) return s->GetSEVolume();
      break;
    case Volume::Voice:
      if constexpr (requires { s->GetVoiceVolume(); }) return s->GetVoiceVolume();
      break;
  }
  return 0.0f;
}

}  // namespace save_access
