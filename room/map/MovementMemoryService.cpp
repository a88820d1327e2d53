/*
 * Keeps a three-slot rotation history that advances once per Update only while the map is in
 * MAP_GRAPLING, and holds its last values otherwise.
 */
#include "room/map/MovementMemoryService.h"

#include "engine/Find.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "room/map/SelectMapSceneManager.h"

void MovementMemoryService::Start() {
  map_ = engine::FindObjectOfType<SelectMapSceneManager>(true);
  rotationMemoryArray.fill(engine::Quaternion::identity());
}

void MovementMemoryService::Update() {
  SelectMapSceneManager* map = map_.get();
  if (!map || map->currentMapRotateState != SelectMapSceneManager::MAP_ROTATE_STATE::MAP_GRAPLING) return;
  // Shifts from the oldest slot down so nothing is overwritten early; slot 2 takes an inverse.
  rotationMemoryArray[2] = engine::Quaternion::Inverse(rotationMemoryArray[1]);
  rotationMemoryArray[1] = rotationMemoryArray[0];
  rotationMemoryArray[0] = transform()->rotation();
}

ENGINE_REGISTER_COMPONENT(MovementMemoryService)
