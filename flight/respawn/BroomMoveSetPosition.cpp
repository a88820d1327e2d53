/*
 * Measures how far the player's hand is from the head in the flying pose and hands the result to
 * the flight model. Start freezes the player through the shared isForcedStop flag, and Update then
 * moves through two stages kept in isNeutralPositionSet and isFlightPositionSet. Both stages use
 * CountHold and one timeCounter, so the counter must be cleared between them. Once both poses are
 * stored, the stop is lifted and the distance is written to defaultDistance.
 */
#include "flight/respawn/BroomMoveSetPosition.h"

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"

ENGINE_REGISTER_COMPONENT(BroomMoveSetPosition)

using namespace engine;
using Hand = BaseInputGetter::HapticHand;

void BroomMoveSetPosition::Fields(Archive& ar) {
  ar("offset", offset);
  ar("handPositionPoint_Left", handPositionPoint_Left);
  ar("handPositionPoint_Right", handPositionPoint_Right);
}

void BroomMoveSetPosition::Start() {
  // Tagged player objects are tried first and the scene-wide search fills what they lack, so the
  // two components may sit on different objects.
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Player")) {
    if (!magicBroomMove) magicBroomMove = go->GetComponent<MagicBroomMove>();
    if (!playerStatus) playerStatus = go->GetComponent<PlayerStatus>();
  }
  if (!magicBroomMove) magicBroomMove = FindObjectOfType<MagicBroomMove>();
  if (!playerStatus) playerStatus = FindObjectOfType<PlayerStatus>();
  isNeutralPositionSet = false;
  isFlightPositionSet = false;
  isFirstVibration = isSecondVibration = isThirdVibration = false;
  if (handPositionPoint_Left)
    if (Camera* cam = Camera::main()) handPositionPoint_Left->transform()->SetParent(cam->transform());
  if (playerStatus) playerStatus->isForcedStop = true;
}

GameObject* BroomMoveSetPosition::BroomHandPoint() const {
  InputManager* input = GameInstance::InputManager();
  // The point belongs to the hand that holds the broom, the non-dominant one, so a right-handed
  // player gets the left point. Without an input manager right-handed is assumed.
  bool rightHanded = !input || input->dominantHand == InputManager::DominantHand::Right;
  return rightHanded ? handPositionPoint_Left.get() : handPositionPoint_Right.get();
}

// Uses input without a null test; Update has already returned when there is none.
bool BroomMoveSetPosition::CountHold(float dt) {
  InputManager* input = GameInstance::InputManager();
  timeCounter += dt;
  // The flag makes the tick fire once per hold, as the time test stays true on later frames.
  if (timeCounter > 1.0f && !isFirstVibration) {
    isFirstVibration = true;
    input->ControllerHapticTimeSet(Hand::Both, 70, 0.1f);
  }
  if (timeCounter > 2.0f && !isSecondVibration) {
    isSecondVibration = true;
    input->ControllerHapticTimeSet(Hand::Both, 130, 0.1f);
  }
  if (timeCounter > kHoldTime) {
    input->ControllerHapticTimeSet(Hand::Both, 250, 0.1f);
    return true;
  }
  return false;
}

void BroomMoveSetPosition::Update() {
  InputManager* input = GameInstance::InputManager();
  if (!input) return;
  const float dt = Time::deltaTime();
  const bool bothGrips = input->rightHandGripPress && input->leftHandGripPress;
  Transform* head = input->cameraTransform.get();

  if (!isNeutralPositionSet) {
    // The counter keeps its value while a grip is let go, so holds add up.
    if (bothGrips && CountHold(dt)) {
      neutralPosition_Head = head ? head->position() : Vector3::zero();
      neutralPosition_LeftHand = input->leftHandWorldPosition;
      neutralPosition_RightHand = input->rightHandWorldPosition;
      if (GameObject* point = BroomHandPoint()) {
        Transform* t = point->transform();
        t->SetParent(transform());
        t->SetPosition((neutralPosition_LeftHand + neutralPosition_RightHand) * 0.5f);
        // The offset is added after reparenting, so it runs along this object's axes and not the
        // world's.
        t->SetLocalPosition(t->localPosition() + offset);
        point->SetActive(true);
      }
      // Without this reset the second hold would start above 3 s and pass on its first frame.
      timeCounter = 0.0f;
      isFirstVibration = isSecondVibration = isThirdVibration = false;
      isNeutralPositionSet = true;
    }
  } else if (!isFlightPositionSet) {
    GameObject* point = BroomHandPoint();
    const Vector3 hand = input->nonDominantWorldPosition;
    const bool atPoint = point && Vector3::Distance(hand, point->transform()->position()) <= kHandPointReach;
    if (atPoint && bothGrips && CountHold(dt)) {
      flightPosition_Head = head ? head->position() : Vector3::zero();
      flightPosition_Hand = hand;
      const Vector3 middleHead = (flightPosition_Head + neutralPosition_Head) * 0.5f;
      // A sum of squares with no root taken. With the hand 0.5 from the head and the head 0.2 away
      // from its neutral place, the midpoint is 0.1 off, giving 0.25 + 0.01 = 0.26.
      flightPoseDistance =
          (flightPosition_Head - flightPosition_Hand).sqrMagnitude() + (middleHead - flightPosition_Head).sqrMagnitude();
      isFlightPositionSet = true;
    }
  }
  if (isNeutralPositionSet && isFlightPositionSet) {
    if (playerStatus) playerStatus->isForcedStop = false;
    if (magicBroomMove) magicBroomMove->defaultDistance = flightPoseDistance;
  }
}
