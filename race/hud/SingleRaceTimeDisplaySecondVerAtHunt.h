#pragma once
// The hunt's time board: the time of its one lap.
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "race/hud/SingleRaceTimeDisplayInSprite.h"

class SingleRaceTimeDisplaySecondVerAtHunt : public engine::Component {
 public:
  engine::Ref<SingleRaceTimeDisplayInSprite> lapTime;

  // Shows 00.00.
  void Init();
  // Shows the first entry.
  void UpdateDisplay(const std::vector<float>& lapTimes);

  void Fields(engine::Archive& ar) override;
};
