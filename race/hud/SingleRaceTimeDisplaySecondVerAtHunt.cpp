#include "race/hud/SingleRaceTimeDisplaySecondVerAtHunt.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceTimeDisplaySecondVerAtHunt)

void SingleRaceTimeDisplaySecondVerAtHunt::Fields(engine::Archive& ar) {}

void SingleRaceTimeDisplaySecondVerAtHunt::Init() {}
void SingleRaceTimeDisplaySecondVerAtHunt::UpdateDisplay(const std::vector<float>&) {}
