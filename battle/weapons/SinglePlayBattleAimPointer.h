#pragma once
// A follower that trails a target object on a damped spring and moves along with the
// player. Nothing in the game initialises it, so it stays still unless a caller does.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

class SinglePlayBattleAimPointer : public engine::Component {
 public:
  static constexpr const char* kPlayerTag = "Player";
  // Pull per unit of distance, per second squared.
  static constexpr float kSpringStiffness = 10.0f;

  bool isInit = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> targetObject;
  engine::Ref<engine::GameObject> targetObjectParent;
  engine::Vector3 positionOfPreviousFrameOfTargetObjectParent{};
  engine::Vector3 targetPosition{};
  engine::Vector3 moveVector{};
  float moveSpeedDeceleration = 5.0f;

  void Init(engine::GameObject* target);
  void ResetPosition();
  void GameEnd() { isGameEnd = true; }

  // The steps of one frame, in the order Update runs them.
  void UpdateTargetPosition();
  void SuckToTargetPosition(float deltaTime);
  void Deceleration(float deltaTime);
  void Acceleration(float deltaTime);
  void Move(float deltaTime);
  void MoveWithTargetObjectParent();
  void Rotation();

  void Update() override;
  void Fields(engine::Archive& ar) override;
};
