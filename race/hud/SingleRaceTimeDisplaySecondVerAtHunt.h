#pragma once
// The hunt's time board: the time of its one lap.
// Until its behaviour is built, every operation here does nothing.
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"

class SingleRaceTimeDisplaySecondVerAtHunt : public engine::Component {
 public:
  void Init();
  // Shows the first entry.
  void UpdateDisplay(const std::vector<float>& lapTimes);

  void Fields(engine::Archive& ar) override;
};
