#pragma once
// The race scene's end-of-race direction component. It holds its references and does nothing
// per frame; the result step only looks it up.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Object.h"

class SingleRacePartner;
class InGameVoiceManager;
class InGameAnimationManager;
class SingleRaceSceneManager;

#define END_RACE_DIRECTION_PHASE_MEMBERS(X) X(WAIT, 0) X(PARTNER_APPROACH, 1) X(PARTNER_CHEER, 2)

class EndRaceDirectionManager : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(DIRECTION_PHASE, int, END_RACE_DIRECTION_PHASE_MEMBERS)

  DIRECTION_PHASE nowDirectionPhase = DIRECTION_PHASE::WAIT;
  engine::Ref<SingleRacePartner> singleRaceP;
  engine::Ref<InGameVoiceManager> ingameVM;
  engine::Ref<InGameAnimationManager> ingameAM;
  engine::Ref<SingleRaceSceneManager> singleRaceSM;
  int lastRank = -1;
  float phaseElapsedTime = 0;
  bool isInitThisPhase = false;

  void Init(SingleRaceSceneManager* manager);

  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(EndRaceDirectionManager::DIRECTION_PHASE, END_RACE_DIRECTION_PHASE_MEMBERS)
