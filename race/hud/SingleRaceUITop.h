#pragma once
// The race HUD's anchor: it follows a target 3.2 up and 9 ahead of the main camera with a
// damped spring, carries the player's own movement, faces the player, and is parked far away
// at the race end.
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

class SingleRaceSceneManager;

class SingleRaceUITop : public engine::Component, public SingleRaceUpdateObject {
 public:
  static constexpr const char* kTargetObjectName = "SingleRaceUITopTargetObject";

  bool isInit = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> targetObjectParent;
  engine::Vector3 positionOfPreviousFrameOfTargetObjectParent;
  // Created under the main camera, which outlives the race scene: destroyed at the game's
  // end and with the HUD, so retries leave none behind.
  engine::Ref<engine::GameObject> targetObject;
  engine::Vector3 targetPosition;
  engine::Vector3 moveVector;
  float moveSpeedDeceleration = 5.0f;
  engine::Ref<engine::GameObject> prentObjectAtRace;
  engine::Ref<engine::GameObject> prentObjectAtHunt;
  SingleRaceSceneManager* singleRaceSceneManager = nullptr;

  void Init(SingleRaceSceneManager* raceSceneManager);
  // Removes the target and parks the anchor at (9999, 9999, 9999).
  void GameEnd();
  void RaceSceneUpdate() override;
  void OnDestroy() override;

  void Fields(engine::Archive& ar) override;

 private:
  void DestroyTarget();
};
