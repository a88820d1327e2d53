#pragma once
// The progress arc: one icon per racer slides from the start end to the goal end as the racer
// advances along the course. The icons are copies of the descendant "PF_CharaIconOrigin",
// which itself is parked out of sight.
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "race/scene/SingleRaceSceneManager.h"

class SingleRaceMiniMapCurveLineIcon;

class SingleRaceMiniMapCurveLine : public engine::Component {
 public:
  static constexpr const char* kIconOriginName = "PF_CharaIconOrigin";

  struct Icon {
    engine::Ref<engine::GameObject> character;
    engine::Ref<SingleRaceMiniMapCurveLineIcon> icon;
  };

  engine::Ref<engine::GameObject> iconOrigin;
  std::vector<Icon> iconList;

  void Init();
  void AddIcon(engine::GameObject* character, SingleRaceSceneManager::SingleRacePersonKey personKey,
               SingleRaceSceneManager::SingleRaceCharacterKey characterKey, float totalDistanceOfThisCourse);
  // Each race frame, from the race scene.
  void MiniMapCurveLineUpdate();

  void Fields(engine::Archive& ar) override;
};
