#include "race/result/RewardInFirstTime.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RewardInFirstTime)

void RewardInFirstTime::Fields(engine::Archive& ar) {}

void RewardInFirstTime::SetParams(const Params&) {}
void RewardInFirstTime::OpenBtnOK() {}
void RewardInFirstTime::CloseBtnOK() {}
