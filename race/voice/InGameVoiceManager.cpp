#include "race/voice/InGameVoiceManager.h"

#include "core/audio/AudioManager.h"
#include "engine/Registry.h"
#include "engine/audio/AudioSource.h"

ENGINE_REGISTER_COMPONENT(InGameVoiceManager)

using namespace engine;

void InGameVoiceManager::Fields(Archive& ar) {
  ar("VOICE_COOLTIME", VOICE_COOLTIME);
  ar("RANK_COOLTIME_AFTER_START", RANK_COOLTIME_AFTER_START);
  ar("DELETE_STACK_TIME", DELETE_STACK_TIME);
  ar("PL_COURSEOUT", PL_COURSEOUT);
  ar("PL_RANK", PL_RANK);
  ar("PL_DISTANCE", PL_DISTANCE);
  ar("PL_LAP", PL_LAP);
  ar("PL_REACTION", PL_REACTION);
  ar("DELAY_ANIMATION", DELAY_ANIMATION);
  ar("DELAY_VOICE", DELAY_VOICE);
  ar("DELAY_RETURNPARTNER", DELAY_RETURNPARTNER);
  ar("voiceVolume_Partner", voiceVolume_Partner);
  ar("voiceVolume_Zumbeli", voiceVolume_Zumbeli);
  ar("voiceVolume_Quib", voiceVolume_Quib);
  ar("voiceVolume_NPC", voiceVolume_NPC);
  ar("isNotPlayPartnerVoice", isNotPlayPartnerVoice);
  ar("isNotPlayZumbeliVoice", isNotPlayZumbeliVoice);
  ar("partnerAudioSourseArray", partnerAudioSourseArray);
}

void InGameVoiceManager::InitSingleRaceSceneManager(bool cup, bool tutorial) {}
void InGameVoiceManager::RaceSceneUpdate() {}
void InGameVoiceManager::UpdateRankChangeVoiceFlag(bool flag) {}
void InGameVoiceManager::LapNo(int remainingLaps, int character) {}
void InGameVoiceManager::ChangeRank(int rank, bool isUp, const std::string& racerKey) {}
void InGameVoiceManager::CPUApproachedPlayer(int partnerCharacterID, int racerNumber) {}
void InGameVoiceManager::CPUOverTakePlayerVoice(int racerNumber) {}
void InGameVoiceManager::CourseOutVoice() {}
void InGameVoiceManager::PlayVoiceImmediately(int racer, ACTION_TYPE action, int emoSituation) {}
void InGameVoiceManager::RaceNPCAttack(int racer, int character, DIRECTION direction) {}
void InGameVoiceManager::PlayVoiceByDirection(ACTION_TYPE action) {}
void InGameVoiceManager::GeneralVoicePlay(MS_InGame_AC_Enum clip, std::function<void()> onEnd) {}
void InGameVoiceManager::GeneralVoicePlay(const std::string& clipName, std::function<void()> onEnd) {}
void InGameVoiceManager::PartnerCheerWhenDefeatGhost() {}
void InGameVoiceManager::PartnerAttack() {}
void InGameVoiceManager::EndRaceCheerVoice(int rank, bool cup) {}
void InGameVoiceManager::WarnItem(int item, int character) {}
void InGameVoiceManager::SetZumbeliVoiceState(VOICE_STATE_ZUMBELI state) { voiceState_Zumbeli = state; }
void InGameVoiceManager::DisacivateRanckChangeVoiceFlag() {
  isRaceStart = false;
  isReadyRankChange = false;
}
void InGameVoiceManager::ResetVoiceState() {}
void InGameVoiceManager::SetVoiceStack(SITUATION_TYPE situation, ACTION_TYPE action, int emoSituation, int partnerID,
                                       const std::string& cpuName) {}
void InGameVoiceManager::UsedItem(int item, int racer) {}
void InGameVoiceManager::BuffPlayer() {}
void InGameVoiceManager::DebuffPlayer() {}
void InGameVoiceManager::DebuffOpponent(int racer) {}
void InGameVoiceManager::PlayVoiceImmediately(int racer, int actionType, int emoSituation) {
  PlayVoiceImmediately(racer, static_cast<ACTION_TYPE>(actionType), emoSituation);
}
void InGameVoiceManager::RespawnVoice() {}
std::string InGameVoiceManager::VariationSuffix(int count) { return {}; }
std::string InGameVoiceManager::BuildVoiceName(std::string_view prefix, std::string_view name, int variationCount) {
  return std::string(prefix) + std::string(name) + VariationSuffix(variationCount);
}
std::vector<std::string> InGameVoiceManager::BuildableVoiceNames(int character) { return {}; }
std::string InGameVoiceManager::CharaName(int characterID) const {
  if (characterID < 0 || characterID >= static_cast<int>(charaNameArray.size())) return {};
  return charaNameArray[static_cast<size_t>(characterID)];
}
void InGameVoiceManager::SelectVoice() {}
void InGameVoiceManager::SetPlayVoiceString(const StackVoiceProperty& request) {}
void InGameVoiceManager::ChainStep() {}
void InGameVoiceManager::GhostDefeatStep() {}
void InGameVoiceManager::GhostAttackStep() {}
void InGameVoiceManager::ZumbeliStep() {}
void InGameVoiceManager::GeneralVoiceStep() {}
void InGameVoiceManager::EndChain() {}
AudioSource* InGameVoiceManager::PartnerSource(int index) const {
  if (index < 0 || index >= static_cast<int>(partnerAudioSourseArray.size())) return nullptr;
  return partnerAudioSourseArray[static_cast<size_t>(index)].get();
}
void InGameVoiceManager::PlayOnSource(AudioSource* source, const std::string& clipName, float volume) {}
void InGameVoiceManager::PartnerAnimate(int partner, int animType) {}
void InGameVoiceManager::QueueRankByCurrentRank() {}
