/*
 * Turns its object by a fixed step on each frame a flick flag is set while the map found in Start
 * is in the MAP_GRAPLING state.
 */
#include "room/map/FollowRotateService.h"

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "room/map/SelectMapSceneManager.h"

void FollowRotateService::Start() { map_ = engine::FindObjectOfType<SelectMapSceneManager>(true); }

void FollowRotateService::Turn(float towardsX) {
  currentRot = transform()->rotation();
  // The step is the angle between the two directions: a multiplier of 1 gives atan(1 / 100), about
  // 0.57 degrees, whatever the frame time.
  const engine::Quaternion r = engine::Quaternion::FromToRotation({0, 0, 100}, {towardsX, 0, 100});
  // The step stands on the left so that it turns about the world's axis, not the object's tilted
  // one.
  transform()->SetRotation(r * currentRot);
}

void FollowRotateService::Update() {
  SelectMapSceneManager* map = map_.get();
  InputManager* input = GameInstance::InputManager();
  if (!map || !input || map->currentMapRotateState != SelectMapSceneManager::MAP_ROTATE_STATE::MAP_GRAPLING) return;
  if (input->dominantThumbPadFlickRight) Turn(-ROTATION_MULTIPLIER);
  else if (input->dominantThumbPadFlickLeft) Turn(ROTATION_MULTIPLIER);
}

ENGINE_REGISTER_COMPONENT(FollowRotateService)
