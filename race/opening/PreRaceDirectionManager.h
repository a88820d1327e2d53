#pragma once
// The pre-race sequence of a race or hunt stage (on "PF_PreRaceDirectionManager"): opening
// cameras, the racers' introduction and the start pose, stepped by the race scene. Its last
// phase sets SingleRaceSceneManager::isFinishedDirection.
// Until its behaviour is built, every operation here does nothing.
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "race/scene/SingleRaceSceneManager.h"

class PreRaceDirectionManager : public engine::Component, public SingleRaceUpdateObject {
 public:
  static constexpr const char* kObjectName = "PF_PreRaceDirectionManager";

  void Init(SingleRaceSceneManager* raceSceneManager, SingleRaceSceneManager::SingleRaceType raceType,
            int numOfNPCInThisRace, bool isLumethCup, bool isMultiCameraMode);
  void StartDirection();
  void RaceSceneUpdate() override;

  void Fields(engine::Archive& ar) override;
};
