#include "race/hud/PlayerStatusUIManager.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(PlayerStatusUIManager)

void PlayerStatusUIManager::Fields(engine::Archive& ar) {}
