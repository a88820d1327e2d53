#include "race/opening/VelmaruneController.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(VelmaruneController)

void VelmaruneController::Fields(engine::Archive& ar) {}

void VelmaruneController::DelayedPlay() {}
