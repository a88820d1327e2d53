#pragma once
// A component the battle scene may carry; it does nothing.
#include "engine/Component.h"

class MultiBattleUIManager : public engine::Component {};
