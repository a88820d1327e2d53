#include "battle/core/BattlePartnerVoice.h"

#include "engine/Find.h"
#include "engine/Log.h"

#if __has_include("race/voice/InGameVoiceManager.h")
#include "race/voice/InGameVoiceManager.h"

engine::Ref<InGameVoiceManager> BattlePartnerVoice::Find() { return engine::FindObjectOfType<InGameVoiceManager>(); }
bool BattlePartnerVoice::IsPartnerClose(const engine::Ref<InGameVoiceManager>& voice) {
  // An empty reference counts as not close, so callers need no check.
  return voice && voice->isPartnerClose;
}
void BattlePartnerVoice::PartnerAttack(const engine::Ref<InGameVoiceManager>& voice) {
  if (voice) voice->PartnerAttack();
}
void BattlePartnerVoice::PartnerCheerWhenDefeatGhost(const engine::Ref<InGameVoiceManager>& voice) {
  if (voice) voice->PartnerCheerWhenDefeatGhost();
}
#else
engine::Ref<InGameVoiceManager> BattlePartnerVoice::Find() { return {}; }
bool BattlePartnerVoice::IsPartnerClose(const engine::Ref<InGameVoiceManager>&) { return false; }
void BattlePartnerVoice::PartnerAttack(const engine::Ref<InGameVoiceManager>&) {}
void BattlePartnerVoice::PartnerCheerWhenDefeatGhost(const engine::Ref<InGameVoiceManager>&) {}
#endif
