#pragma once
// The player object's status flags, which every mode uses to freeze or release the flight,
// and a copy of the flight model's displayed speed.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"

class MagicBroomMove;

#define PLAYER_STATUS_MOVE_TYPE_MEMBERS(X) X(ArmSwing, 0) X(MagicBroom, 1)
#define PLAYER_STATUS_PLAYER_TYPE_MEMBERS(X) X(Move, 0) X(UI, 1)

class PlayerStatus : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(moveTypeList, int, PLAYER_STATUS_MOVE_TYPE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(playerTypeList, int, PLAYER_STATUS_PLAYER_TYPE_MEMBERS)

  // The object that carries the flight model; taken when the component wakes.
  engine::Ref<engine::GameObject> player;
  // The main camera (the head); taken at start.
  engine::Ref<engine::GameObject> head;
  engine::Ref<engine::Transform> headTransform;
  // Freezes the flight: the flight model brakes to rest and skips its start logic.
  bool isForcedStop = false;
  float speedPerHour = 0.0f;
  bool isOnGround = false;
  moveTypeList moveType = moveTypeList::MagicBroom;
  playerTypeList playerType = playerTypeList::Move;
  // Debug pointer ray shown in the UI type (optional).
  engine::Ref<engine::GameObject> rayCylinder_Right;

  engine::Ref<MagicBroomMove> magicBroomMove;

  // Switches between flying and pointing (debug).
  void PlayerTypeChange(playerTypeList type);
  void RayCylinderLockAtTarget(engine::Vector3 target);
  void RayCylinderLockAtFoward();

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void Start() override;
  void Update() override;
};

ENGINE_ENUM_TABLE(PlayerStatus::moveTypeList, PLAYER_STATUS_MOVE_TYPE_MEMBERS)
ENGINE_ENUM_TABLE(PlayerStatus::playerTypeList, PLAYER_STATUS_PLAYER_TYPE_MEMBERS)
