#pragma once
// One queued request of the race's voice lines, and the situation and action kinds the voice
// manager, the pre-race sequence and the racers pass around.
#include <string>

#include "engine/Enum.h"
#include "race/racers/InGameAnimationManager.h"

#define VOICE_SITUATION_TYPE_MEMBERS(X) X(LAP, 0) X(RANK, 1) X(DISTANCE, 2) X(REACTION, 3) X(RESPAWN, 4)
ENGINE_ENUM(SITUATION_TYPE, int, VOICE_SITUATION_TYPE_MEMBERS)

#define VOICE_ACTION_TYPE_MEMBERS(X)                                                                     \
  X(PRERACE_CHEER, 0) X(PRERACE_CEER_LUMETH, 1) X(PRERACE_TANDRIL, 2) X(PRERACE_QUIB, 3)               \
  X(INRACE_LAST_RAP, 4) X(INRACE_NPC_INCOMING, 5) X(INRACE_RANK_1ST, 6) X(INRACE_RANK_2ND_UP, 7)        \
  X(INRACE_RANK_2DN_DOWN, 8) X(INRACE_RANK_3RD_UP, 9) X(INRACE_RANK_3RD_DOWN, 10) X(INRACE_RANK_4TH, 11) \
  X(INRACE_BUFF_ME, 12) X(INRACE_DEBUFF_ME, 13) X(INRACE_BUFF_NPC, 14) X(INRACE_DEBUFF_NPC, 15)         \
  X(INRACE_NPC_USEMAGIC, 16) X(INRACE_COURSEOUT, 17) X(INRACE_RESPAWN, 18) X(INRACE_OBSTACLE, 19)       \
  X(ENDRACE_RANK_1ST, 20) X(ENDRACE_RANK_2ND3RD, 21) X(ENDRACE_RANK_4TH, 22)
ENGINE_ENUM(ACTION_TYPE, int, VOICE_ACTION_TYPE_MEMBERS)

struct StackVoiceProperty {
  // Smaller is more urgent.
  int situationPriorityLevel = 0;
  SITUATION_TYPE situationType = SITUATION_TYPE::LAP;
  ACTION_TYPE actionType = ACTION_TYPE::PRERACE_CHEER;
  // The partner's emotion for the line.
  InGameAnimationManager::EMO_SITUATION emoSituation = InGameAnimationManager::EMO_SITUATION::NONE;
  // The racer (1 to 3) whose partner speaks, 0 for none.
  int partnerID = 0;
  // The character name of that partner, empty for none.
  std::string cpuName;
  // The race clock when the request was queued.
  float callSinceScneInit = 0.0f;
};
