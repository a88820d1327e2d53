#pragma once
// The finish board shown in front of the player for four seconds at the race end.
// Until its behaviour is built, every operation here does nothing.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

class SingleRaceSceneManager;

class SinglePlayFinishUI : public engine::Component {
 public:
  static constexpr float TIME_TO_FINISH = 4.0f;

  engine::Ref<engine::GameObject> finishAnimationObject;
  bool isHunt = false;
  bool isShow = false;
  float elapsedTimeFromShowed = 0.0f;

  void Init(SingleRaceSceneManager* raceSceneManager, bool isHunt);
  void Show();
  void Hide();

  void Fields(engine::Archive& ar) override;
};
