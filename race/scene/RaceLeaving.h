#pragma once
// Leaving the stage: the wand's pointer over the result boards' buttons, and the ways out (the
// next scene, the cup's next scene, a retry of the same stage).
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "race/scene/SingleRaceSceneManager.h"

class RaceLeaving {
 public:
  explicit RaceLeaving(SingleRaceSceneManager& manager) : scene_(manager) {}

  void OnWandRaycastEnter(engine::GameObject* hit);
  void OnWandRaycastExit(engine::GameObject* hit);
  void OnWandTriggerDown(engine::GameObject* hit);
  void NextSceneLoad();
  void NextSceneLoadAtLumethCup();
  void RaceRetry();

 private:
  SingleRaceSceneManager& scene_;
};
