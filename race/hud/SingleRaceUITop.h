#pragma once
// The race HUD's anchor: it follows a target 3.2 up and 9 ahead of the main camera while the
// race runs, and is parked far away at the race end.
// Until its behaviour is built, every operation here does nothing.
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"

class SingleRaceSceneManager;

class SingleRaceUITop : public engine::Component, public SingleRaceUpdateObject {
 public:
  void Init(SingleRaceSceneManager* raceSceneManager);
  // Removes the target and parks the anchor at (9999, 9999, 9999).
  void GameEnd();
  void RaceSceneUpdate() override;

  void Fields(engine::Archive& ar) override;
};
