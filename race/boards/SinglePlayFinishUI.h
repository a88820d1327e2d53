#pragma once
// The finish board shown in front of the player for four seconds at the race end, placed
// along the course's direction at the head's height every frame while it shows.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class SingleRaceSceneManager;

class SinglePlayFinishUI : public engine::Component {
 public:
  static constexpr float TIME_TO_FINISH = 4.0f;
  // The stage whose last pass points give the course direction, like a hunt.
  static constexpr int kStageUsingLastPassPoints = 14;

  engine::Ref<engine::GameObject> finishAnimationObject;
  SingleRaceSceneManager* raceSceneManager = nullptr;
  bool isHunt = false;
  bool isShow = false;
  float elapsedTimeFromShowed = 0.0f;

  void Init(SingleRaceSceneManager* raceSceneManager, bool isHunt);
  void Show();
  void Hide();
  void LateUpdate() override;
  void SetPositionAndAngle();

  void Fields(engine::Archive& ar) override;
};
