#pragma once
// One guided bullet: flies from the head to the point its target had, and stops there.
#include "engine/Component.h"
#include "engine/Math.h"
#include "core/masterdata/MultiBattleItemStatus.h"

class MultiBattleLockOnGuidedBullet : public engine::Component {
 public:
  MultiBattleItemStatus multiBattleItemStatus{"LockOn"};
  engine::Vector3 playerPosition{};
  engine::Vector3 targetPosition{};
  float bulletVelocity = 10;
  bool isFire = false;

  void Fields(engine::Archive& ar) override;
  void Init(engine::Vector3 playerPos, engine::Vector3 targetPos);
  void Fire();
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
