#pragma once
// The partner's battle lines on the race's voice manager: whether she is busy flying in
// close to speak, her attack line and her cheer after ghost kills.
#include "engine/Object.h"

class InGameVoiceManager;

class BattlePartnerVoice {
 public:
  static engine::Ref<InGameVoiceManager> Find();
  static bool IsPartnerClose(const engine::Ref<InGameVoiceManager>& voice);
  static void PartnerAttack(const engine::Ref<InGameVoiceManager>& voice);
  static void PartnerCheerWhenDefeatGhost(const engine::Ref<InGameVoiceManager>& voice);
};
