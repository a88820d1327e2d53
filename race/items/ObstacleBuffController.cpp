#include "race/items/ObstacleBuffController.h"

#include "engine/Registry.h"
#include "flight/magic/DealMagicEffectManager.h"

ENGINE_REGISTER_COMPONENT(ObstacleBuffController)

void ObstacleBuffController::Fields(engine::Archive& ar) {
  ar("buffType", buffType);
  ar("materials", materialNames_);
}
void ObstacleBuffController::Start() {}
void ObstacleBuffController::OnTriggerEnter(engine::Collider&) {}
