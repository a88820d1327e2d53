/*
 * Start fetches the capsule once, and Update then recomputes its centre from the head, so a change
 * to vec takes effect at the next Update.
 */
#include "flight/camera/CameraFollowCollider.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "flight/respawn/PlayerStatus.h"

void CameraFollowCollider::Start() {
  coll = GetComponent<engine::CapsuleCollider>();
  totalVec.y = vec.y;
}

void CameraFollowCollider::Update() {
  // Without a head to follow, the capsule keeps its last centre.
  if (!playerStatus || !playerStatus->headTransform) return;
  engine::Vector3 head = playerStatus->headTransform->localPosition();
  totalVec = {head.x + vec.x, head.y + vec.y, head.z + vec.z};
  if (coll) coll->center = totalVec;
}

void CameraFollowCollider::Fields(engine::Archive& ar) {
  ar("vec", vec);
  ar("playerStatus", playerStatus);
}

ENGINE_REGISTER_COMPONENT(CameraFollowCollider)
