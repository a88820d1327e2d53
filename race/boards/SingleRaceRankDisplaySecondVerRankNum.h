#pragma once
// The placing sprite of the rank display, pulsed when the placing changes.
// Until its behaviour is built, every operation here does nothing.
#include "engine/Archive.h"
#include "engine/Component.h"

class SingleRaceRankDisplaySecondVerRankNum : public engine::Component {
 public:
  void Init();
  void RankSetting(int rank, bool isRankUp);

  void Fields(engine::Archive& ar) override;
};
