#pragma once
// Whether the object a pointer hit is a given button: its (first) collider is the button's.
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

inline bool HitHasCollider(engine::GameObject* hit, const engine::Collider* collider) {
  return hit && collider && hit->GetComponent<engine::Collider>() == collider;
}
