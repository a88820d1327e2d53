#include "race/boards/SingleRaceRankDisplaySecondVer.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceRankDisplaySecondVer)

void SingleRaceRankDisplaySecondVer::Fields(engine::Archive& ar) {
  ar("rankNum", rankNum);
}

void SingleRaceRankDisplaySecondVer::Init() {}
void SingleRaceRankDisplaySecondVer::UpdateRank(int, bool) {}
