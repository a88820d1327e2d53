#pragma once
// A player's partner in the online battle: flies beside the player with a trail in the
// player's colour, looks for the nearest ghost every 5 s, calls out where it is and, with
// every second call, stuns it. Made locally by every copy of a player object.
#include <vector>

#include "engine/Enum.h"
#include "engine/Math.h"
#include "online/battle/MultiBattleEnemy.h"
#include "online/battle/MultiBattleSceneManager.h"
#include "online/battle/StatefulObjectBase.h"

#define MULTI_BATTLE_PARTNER_STATE_MEMBERS(X) X(STAND, 0) X(SUCK_TO_TARGET_POSITION, 1)
ENGINE_ENUM(MultiBattlePartnerState, int, MULTI_BATTLE_PARTNER_STATE_MEMBERS)

class PlayerSyncController;

class MultiBattlePartner : public StatefulObjectBase<MultiBattlePartner, MultiBattlePartnerState> {
 public:
#define GHOST_DIRECTION_KEY_MEMBERS(X) X(FRONT, 0) X(BACK, 1) X(RIGHT, 2) X(LEFT, 3) X(UP, 4) X(UNDER, 5)
  ENGINE_ENUM_IN_CLASS(GhostDirectionKey, int, GHOST_DIRECTION_KEY_MEMBERS)
  class StateStand;
  class StateSuckToTargetPosition;

  bool isOwnPartner = false;
  int buffStatusGhostStun = 0;  // the Buff row whose duration is the stun time
  engine::Ref<PlayerSyncController> playerSyncController;
  engine::Ref<engine::GameObject> trackingTarget;
  engine::Ref<engine::GameObject> player;
  int playerIDNum = -1;
  float ghostSearchRange = 50;
  float ghostSearchIntervalTimeNum = 5;
  float ghostStanIntervalTimeNum = 10;
  float ghostSearchElapsedTimeSinceLastTimeNum = 0;
  float ghostStanElapsedTimeSinceLastTimeNum = 0;
  float ghostStanDuration = 3;
  std::vector<MultiBattleEnemy*> multiBattleEnemyList;
  engine::Ref<engine::GameObject> targetPositionObjectInPlayerLocal;
  engine::Vector3 selfPositionInPlayerLocal{};
  engine::Vector3 targetPosition{};
  float rotationYInPlayerLocal = 0, rotationXInPlayerLocal = 0;
  MultiBattleSceneManager::PartnerCharacterKey selectModelTyep = MultiBattleSceneManager::PartnerCharacterKey::MIRT;
  engine::Ref<engine::GameObject> tailLine;

  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;
  void Init(PlayerSyncController* playerSyncController, engine::GameObject* trackingTarget, engine::GameObject* player,
            bool isOwnPartner, std::vector<MultiBattleEnemy*> multiBattleEnemyList);
  void StartMove();
  MultiBattleEnemy* GetNearestGhostInSearchRange() const;
  void GhostSearch();
  static GhostDirectionKey GetDirectionOfGhost(const engine::Transform& from, engine::Vector3 ghost);
  static const char* ClipOf(GhostDirectionKey key);
  static int TrailColorOf(int playerId);
  void SuckStep();

 private:
  // Whether ghost i still exists (the map may end before the partner).
  bool Alive(size_t i) const { return i < ghostLife_.size() && ghostLife_[i]; }
  std::vector<engine::Ref<engine::Component>> ghostLife_;
};
