/*
 * Resolves whatever enters the ghost's trigger to an attack object and hands it to the ghost's
 * networked part, which decides whether the hit counts.
 */
#include "online/battle/EnemyCollider.h"

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "online/battle/EnemySyncController.h"
#include "online/battle/NetworkAttackObject.h"

ENGINE_REGISTER_COMPONENT(EnemyCollider)

void EnemyCollider::Fields(engine::Archive& ar) { ar("enemySyncController", enemySyncController); }

// With no ghost assigned, the collider stops every shot.
bool EnemyCollider::StopsShots() const { return !enemySyncController || enemySyncController->StopsShots(); }

void EnemyCollider::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* go = other.gameObject();
  engine::Debug::Log("EnemyCollider Trigger Enter = " + go->name());
  // The attack is looked for from the collider's parent, so it is found whether it sits on that
  // parent or beside the collider.
  engine::Transform* parent = go->transform()->parent();
  engine::GameObject* root = parent ? parent->gameObject() : go;
  NetworkAttackObject* attack = root->GetComponent<NetworkAttackObject>();
  if (!attack) attack = root->GetComponentInChildren<NetworkAttackObject>(false);
  if (attack && enemySyncController) enemySyncController->RecieveDamage(*attack);
}
