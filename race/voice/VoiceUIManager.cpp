#include "race/voice/VoiceUIManager.h"

#include "core/masterdata/SingleRaceSpeech.h"
#include "engine/Registry.h"
#include "engine/render/TextMesh.h"

ENGINE_REGISTER_COMPONENT(VoiceUIManager)

using namespace engine;

void VoiceUIManager::Fields(Archive& ar) {
  ar("RaceCharacterVoice", RaceCharacterVoice);
  ar("textClearTime", textClearTime);
}

VoiceUIManager::CHARA VoiceUIManager::ToCHARA(int characterKey) {
  switch (characterKey) {
    case 6: return CHARA::TAMARIKA;
    case 7: return CHARA::GRETHOLDE;
    default: return (characterKey >= 1 && characterKey <= 5) ? static_cast<CHARA>(characterKey) : CHARA::NONE;
  }
}

void VoiceUIManager::Start() {}
void VoiceUIManager::Update() {}
void VoiceUIManager::NoticeMagicGageFull(int character) {}
void VoiceUIManager::RaceReady() {}
void VoiceUIManager::LapNo(int remainingLaps) {}
void VoiceUIManager::WarnItem(int item, int character) {}
void VoiceUIManager::UsedItem(int item, int character) {}
void VoiceUIManager::ChangeRank(int rank) {}
void VoiceUIManager::ClearAll() {}
void VoiceUIManager::addText(const std::string& text) {}
std::string VoiceUIManager::SetText(SPEECH_TEXT speechID, int chara) const { return {}; }
void VoiceUIManager::ResolveSpeechRows() {}
