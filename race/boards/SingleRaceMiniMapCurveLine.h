#pragma once
// The progress arc: one icon per racer slides from the start end to the goal end as the racer
// advances along the course.
// Until its behaviour is built, every operation here does nothing.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "race/scene/SingleRaceSceneManager.h"

class SingleRaceMiniMapCurveLine : public engine::Component {
 public:
  void Init();
  void AddIcon(engine::GameObject* character, SingleRaceSceneManager::SingleRacePersonKey personKey,
               SingleRaceSceneManager::SingleRaceCharacterKey characterKey, float totalDistanceOfThisCourse);
  // Each race frame, from the race scene.
  void MiniMapCurveLineUpdate();

  void Fields(engine::Archive& ar) override;
};
