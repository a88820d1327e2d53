/*
 * Turns the trigger contacts of a battle player's collider into calls on other components: an
 * attack goes to the player's damage handling, and an item box is asked to be taken in the name of
 * the player's actor number.
 */
#include "online/battle/PlayerColliderScript.h"

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "online/battle/NetworkAttackObject.h"
#include "online/battle/NetworkPickupObject.h"
#include "online/battle/PlayerSyncController.h"

ENGINE_REGISTER_COMPONENT(PlayerColliderScript)

void PlayerColliderScript::Fields(engine::Archive& ar) { ar("playerSyncController", playerSyncController); }

void PlayerColliderScript::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* go = other.gameObject();
  engine::Debug::Log("PlayerCollider Trigger Enter = " + go->name());
  // Without a controller there is no player to act for, so the contact is only logged.
  if (!playerSyncController) return;
  if (auto* attack = go->GetComponent<NetworkAttackObject>()) playerSyncController->RecieveDamage(*attack);
  if (auto* box = go->GetComponent<NetworkPickupObject>()) box->SetOwner(playerSyncController->OwnerActorNr());
}
