#pragma once
// The race's voice lines (InGameVoiceManager on "PF_InGameVoiceManager", built by the race
// subsystem) as the flight, magic and respawn code call them. Absent in tutorial scenes.
#include <string>

class RaceVoicePlayer {
 public:
  // Values of the race's voice action and partner emotion enums used here.
  static constexpr int INRACE_DEBUFF_NPC = 15;
  static constexpr int EMO_SITUATION_NONE = 0;

  virtual ~RaceVoicePlayer() = default;
  // A general line by its clip name in the in-game clip container.
  virtual void GeneralVoicePlay(const std::string& clipName) = 0;
  virtual void UsedItem(int item, int racer) = 0;
  virtual void BuffPlayer() = 0;
  virtual void DebuffPlayer() = 0;
  virtual void DebuffOpponent(int racer) = 0;
  virtual void PlayVoiceImmediately(int racer, int actionType, int emoSituation) = 0;
  virtual void RespawnVoice() = 0;
};
