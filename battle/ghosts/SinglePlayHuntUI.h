#pragma once
// The hunt's kill board: two three-digit counts (normal and rare ghosts killed) on a small
// board that trails a hidden point in the lower left of the view with a damped spring, is
// carried along with the player's flight and turns to face the player.
#include "battle/core/BattleHuntSeams.h"
#include "battle/ghosts/SinglePlayHuntUINumDisplayInSprite.h"
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

class SinglePlayHuntUI : public engine::Component, public SingleRaceUpdateObject, public BattleKillBoard {
 public:
  static constexpr engine::Vector3 kTargetLocalPosition{-4.3f, -3.7f, 7.69f};
  static constexpr const char* kTargetName = "SinglePlayHuntUITargetObject";
  static constexpr const char* kPlayerTag = "Player";
  static constexpr float kSpring = 3.0f;

  engine::Ref<SinglePlayHuntUINumDisplayInSprite> textNormalGhostKills;
  engine::Ref<SinglePlayHuntUINumDisplayInSprite> textRareGhostKills;
  bool isInit = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> targetObjectParent;
  engine::Vector3 positionOfPreviousFrameOfTargetObjectParent{};
  engine::Ref<engine::GameObject> targetObject;
  engine::Vector3 targetPosition{};
  engine::Vector3 moveVector{};
  float moveSpeedDeceleration = 5;

  void Init() override;
  void GameEnd() override;
  void RaceSceneUpdate() override;
  void ShowNormalGhostKills(int kills) override { UpdateNormalGhostKills(kills); }
  void ShowRareGhostKills(int kills) override { UpdateRareGhostKills(kills); }
  void UpdateNormalGhostKills(int kills);
  void UpdateRareGhostKills(int kills);

  void Fields(engine::Archive& ar) override;
};
