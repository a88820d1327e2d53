#pragma once
// The rank display: the player's placing, with particles when it improves.
// Until its behaviour is built, every operation here does nothing.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "race/boards/SingleRaceRankDisplaySecondVerRankNum.h"

class SingleRaceRankDisplaySecondVer : public engine::Component {
 public:
  engine::Ref<SingleRaceRankDisplaySecondVerRankNum> rankNum;

  void Init();
  // Rank 1 to 4.
  void UpdateRank(int rank, bool isRankUp);

  void Fields(engine::Archive& ar) override;
};
