#pragma once
// Keeps the player's capsule collider under the head: its centre follows the head's local
// position plus an offset.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/CapsuleCollider.h"

class PlayerStatus;

class CameraFollowCollider : public engine::Component {
 public:
  engine::Ref<engine::CapsuleCollider> coll;
  engine::Vector3 vec;
  engine::Vector3 totalVec;
  engine::Ref<PlayerStatus> playerStatus;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;
};
