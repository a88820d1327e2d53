#include "race/boards/SingleRaceRankDisplaySecondVerRankNum.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceRankDisplaySecondVerRankNum)

void SingleRaceRankDisplaySecondVerRankNum::Fields(engine::Archive& ar) {}

void SingleRaceRankDisplaySecondVerRankNum::Init() {}
void SingleRaceRankDisplaySecondVerRankNum::RankSetting(int, bool) {}
