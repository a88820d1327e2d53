/*
 * Reports the player's contact to UnitColliderManager under this detector's ditecterID: false
 * while the contact lasts, true once it ends. Nothing is reported until isReadyDitection is set
 * and a manager is assigned.
 */
#include "race/courseout/CourseOutColliderDitecter.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "race/courseout/UnitColliderManager.h"

ENGINE_REGISTER_COMPONENT(CourseOutColliderDitecter)

using namespace engine;

void CourseOutColliderDitecter::OnTriggerStay(Collider& other) {
  if (!isReadyDitection || !unitColliderManager || !other.gameObject()->CompareTag(kPlayerTag)) return;
  unitColliderManager->SetDitecterReaction(ditecterID, false);
}

void CourseOutColliderDitecter::OnTriggerExit(Collider& other) {
  if (!isReadyDitection || !unitColliderManager || !other.gameObject()->CompareTag(kPlayerTag)) return;
  unitColliderManager->SetDitecterReaction(ditecterID, true);
}
