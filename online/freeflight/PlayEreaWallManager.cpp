/*
 * Turns the trigger events of colliders tagged Player into calls on the PlayEreaManager that Start
 * finds by object name. Entering ends the outside state; leaving passes on the collider's position
 * at that moment, which becomes the respawn point. Without a manager only isPlayerEnter changes.
 */
#include "online/freeflight/PlayEreaWallManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "online/freeflight/PlayEreaManager.h"

ENGINE_REGISTER_COMPONENT(PlayEreaWallManager)

void PlayEreaWallManager::Start() {
  if (engine::GameObject* go = engine::GameObject::Find("PlayEreaManager")) playEreaManager = go->GetComponent<PlayEreaManager>();
}

void PlayEreaWallManager::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  isPlayerEnter = true;
  if (PlayEreaManager* m = playEreaManager.get()) m->PlayerEnter();
}

void PlayEreaWallManager::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  isPlayerEnter = false;
  const engine::Vector3 p = other.transform()->position();
  if (PlayEreaManager* m = playEreaManager.get()) m->PlayerExit(p.x, p.y, p.z);
}
