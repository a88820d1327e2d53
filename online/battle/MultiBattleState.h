#pragma once
// The online ghost battle's state, as it travels (an int) and as logs name it.
#include "engine/Enum.h"

#define MULTI_BATTLE_STATE_MEMBERS(X) X(None, 0) X(Lobby, 1) X(Wait, 2) X(Start, 3) X(Play, 4) X(End, 5) X(Result, 6)
ENGINE_ENUM(MultiBattleState, int, MULTI_BATTLE_STATE_MEMBERS)
