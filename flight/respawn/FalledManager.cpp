/*
 * Works out from two downward rays whether the player stands on something and how hard the landing
 * was. FixedUpdate keeps isFlying between steps, so an effect in the first test needs a change
 * from air to ground. The result is copied to PlayerStatus at the end of the step.
 */
#include "flight/respawn/FalledManager.h"

#include <string>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "flight/respawn/PlayerStatus.h"

ENGINE_REGISTER_COMPONENT(FalledManager)

using namespace engine;

namespace {
bool TagIn(const std::string& tag, std::initializer_list<const char*> tags) {
  for (const char* t : tags)
    if (tag == t) return true;
  return false;
}
}  // namespace

void FalledManager::Fields(Archive& ar) {
  ar("player", player);
  ar("Eye", Eye);
  ar("bigFalledEffect", bigFalledEffect);
  ar("smallFalledEffect", smallFalledEffect);
  ar("EffectCancel", EffectCancel);
}

void FalledManager::Start() {
  if (!Eye)
    if (Camera* cam = Camera::main()) Eye = cam->transform();
  // The status on the given body is preferred; the scene search is a fallback.
  if (player) playerStatus_ = player->gameObject()->GetComponent<PlayerStatus>();
  if (!playerStatus_) playerStatus_ = FindObjectOfType<PlayerStatus>();
}

void FalledManager::BigEffectPlay() {
  if (bigFalledEffect) bigFalledEffect->Play();
}

void FalledManager::SmallEffectPlay() {
  if (smallFalledEffect) smallFalledEffect->Play();
}

void FalledManager::FixedUpdate() {
  if (!Eye) return;
  Rigidbody* body = player ? player->gameObject()->GetComponent<Rigidbody>() : nullptr;
  // A player without a body counts as still, so neither effect plays.
  const Vector3 velocity = body ? body->velocity : Vector3::zero();
  const Vector3 origin = Eye->position();

  RaycastHit hit;
  if (Physics::Raycast(origin, Vector3::down(), hit, kRayLength, kLayerMask) &&
      TagIn(hit.tag(), {"Stage", "Water", "Ground"})) {
    // isFlying still holds the previous step's state here, so it must be read before it is cleared
    // below. A vertical speed of -25 plays the big effect, -15 the small one, and -10 none.
    if (isFlying && !EffectCancel && velocity.y <= 0.0f) {
      if (velocity.y < -20.0f) BigEffectPlay();
      else if (velocity.y < -10.0f) SmallEffectPlay();
    }
    OnGround = true;
    isFlying = false;
  } else {
    isFlying = true;
    OnGround = false;
  }

  // Reached when the shorter ray hit nothing or hit a tag outside its list, such as "Obj". It then
  // overrides the airborne result.
  if (isFlying && Physics::Raycast(origin, Vector3::down(), hit, kWallRayLength, kLayerMask) &&
      TagIn(hit.tag(), {"Stage", "Wall", "Obj", "ClimbOnlyObj", "WallRunOnlyObj"})) {
    const float sq = velocity.sqrMagnitude();
    // Compares squared speed over all axes, not just the fall: 1000 is about 31.6 units per second
    // and 5 about 2.2.
    if (sq >= 1000.0f) BigEffectPlay();
    else if (sq >= 5.0f) SmallEffectPlay();
    OnGround = true;
    isFlying = false;
  }

  if (playerStatus_) playerStatus_->isOnGround = OnGround;
}
