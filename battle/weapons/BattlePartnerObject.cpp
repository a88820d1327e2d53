#include "battle/weapons/BattlePartnerObject.h"

#if __has_include("race/racers/SingleRacePartner.h")
#include "race/racers/SingleRacePartner.h"
engine::Ref<SingleRacePartner> BattlePartnerRef(SingleRacePartner* partner) { return engine::Ref<SingleRacePartner>(partner); }
engine::GameObject* BattlePartnerObject(SingleRacePartner* partner) { return partner ? partner->gameObject() : nullptr; }
#else
engine::Ref<SingleRacePartner> BattlePartnerRef(SingleRacePartner*) { return {}; }
engine::GameObject* BattlePartnerObject(SingleRacePartner*) { return nullptr; }
#endif
