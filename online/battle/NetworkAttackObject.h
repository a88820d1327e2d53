#pragma once
// A player's attack as a networked object (bomb, laser, lock-on volley, wand bullet): the
// master client creates it and hands it to the requester, and the hand-over starts it on
// every client. Ghosts take its damage.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/net/NetworkView.h"
#include "core/masterdata/MultiBattleItemStatus.h"

namespace engine {
class Mesh;
}

class NetworkAttackObject : public engine::Component, public engine::NetworkOwnershipListener {
 public:
#define NETWORK_ATTACK_TYPE_MEMBERS(X) X(Bomb, 0) X(Laser, 1) X(LockOn, 2) X(MagicBullet, 3)
  ENGINE_ENUM_IN_CLASS(AttackType, int, NETWORK_ATTACK_TYPE_MEMBERS)
  static constexpr float kHolderLifeSeconds = 5.0f;

  int Damege = 1;
  AttackType attackType = AttackType::Bomb;
  float bombSizeNum = 10;
  float laserTopRadiusNum = 2;
  float laserBottomRadiusNum = 10;
  float laserLengthNum = 10;
  float effectTimeNum = 1;
  float timeToCompleteReloadNum = 1;
  float bulletVelocity = 10;
  float bulletSize = 1;
  float UpperLimitForLockOn = 2;
  MultiBattleItemStatus multiBattleItemStatus;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void OnOwnershipTransferred(engine::NetworkView& view, int previousOwner) override;

  int OwnerActorNr() const;
  void SetAttackObjectStatus();
  void MakeLaserMesh();
  // The laser's geometry for radii and length (84 vertices, 240 indices).
  static std::shared_ptr<engine::Mesh> BuildLaserMesh(float top, float bottom, float length);

 private:
  void DestroyIfMine();
  bool started_ = false;
  bool handedOver_ = false;
};

ENGINE_ENUM_TABLE(NetworkAttackObject::AttackType, NETWORK_ATTACK_TYPE_MEMBERS)
