#include "race/result/RewardInThisTimePanel.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RewardInThisTimePanel)

void RewardInThisTimePanel::Fields(engine::Archive& ar) {}

void RewardInThisTimePanel::SetParams(const Params&) {}
void RewardInThisTimePanel::ItemDisplayStart() {}
void RewardInThisTimePanel::OpenBtnOK() {}
void RewardInThisTimePanel::CloseBtnOK() {}
