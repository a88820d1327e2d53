/*
 * Spins its object about the world's up axis through its own position, so it turns without moving,
 * and only while the map found in Start is IDLE.
 */
#include "room/map/AmbientRotateService.h"

#include "engine/Find.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "room/map/SelectMapSceneManager.h"

void AmbientRotateService::Start() { map_ = engine::FindObjectOfType<SelectMapSceneManager>(true); }

void AmbientRotateService::Update() {
  SelectMapSceneManager* map = map_.get();
  if (!map || map->currentMapRotateState != SelectMapSceneManager::MAP_ROTATE_STATE::IDLE) return;
  // Scaled by frame time: 20 degrees per second over a 0.02 s frame gives 0.4 degrees.
  transform()->RotateAround(transform()->position(), engine::Vector3::up(), rotateSpeed * engine::Time::deltaTime());
}

ENGINE_REGISTER_COMPONENT(AmbientRotateService)
