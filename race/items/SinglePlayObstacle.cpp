#include "race/items/SinglePlayObstacle.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/jobs/TransformAccess.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "race/items/SinglePlayObstacleManager.h"

ENGINE_REGISTER_COMPONENT(SinglePlayObstacle)

void SinglePlayObstacle::Fields(engine::Archive& ar) {
  ar("obstacleType", obstacleType);
  ar("buffType", buffType);
}
void SinglePlayObstacle::OnTriggerEnter(engine::Collider&) {}
void SinglePlayObstacle::Init(SinglePlayObstacleManager* m, DealMagicEffectManager* d) {
  obstacleManager = m;
  dealMagicEffectManager = d;
}
engine::Vector3 SinglePlayObstacle::RotationMoveOfPosition(engine::Vector3 p, float, float, float) { return p; }
void SinglePlayObstacle::Step(ObstacleStruct&, float) {}
void SinglePlayObstacle::ObstacleTransformUpdate::Execute(int, engine::TransformAccess&) const {}
