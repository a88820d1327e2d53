#pragma once
// The player's partner witch as the weapons keep her: a handle, and her object, from which
// her shots leave.
#include "engine/Object.h"

namespace engine {
class GameObject;
}
class SingleRacePartner;

engine::Ref<SingleRacePartner> BattlePartnerRef(SingleRacePartner* partner);
engine::GameObject* BattlePartnerObject(SingleRacePartner* partner);
