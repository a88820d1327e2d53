/*
 * Holds the flags by which the calibration, the respawn and the debug switch stop or release the
 * player, and refreshes the speed copy each frame. The flight model is found by searching the
 * scene, in Awake and again in Start. In debug builds Update also toggles between flying and
 * pointing through PlayerTypeChange.
 */
#include "flight/respawn/PlayerStatus.h"

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Camera.h"
#include "flight/move/MagicBroomMove.h"

ENGINE_REGISTER_COMPONENT(PlayerStatus)

using namespace engine;

void PlayerStatus::Fields(Archive& ar) {
  ar("moveType", moveType);
  ar("playerType", playerType);
  ar("isForcedStop", isForcedStop);
  ar("rayCylinder_Right", rayCylinder_Right);
}

void PlayerStatus::Awake() {
  if (auto* move = FindObjectOfType<MagicBroomMove>()) player = move->gameObject();
}

void PlayerStatus::Start() {
  // The flight model may have joined the object after this component woke.
  if (!player)
    if (auto* move = FindObjectOfType<MagicBroomMove>()) player = move->gameObject();
  if (Camera* cam = Camera::main()) {
    head = cam->gameObject();
    headTransform = cam->transform();
  }
  // With another move type this stays unset here, and Update then leaves speedPerHour alone.
  if (moveType == moveTypeList::MagicBroom) magicBroomMove = FindObjectOfType<MagicBroomMove>();
}

void PlayerStatus::Update() {
  // Copied ahead of the debug return because release builds need it too; the respawn compares it
  // with its collision speed.
  if (magicBroomMove) speedPerHour = magicBroomMove->speedPerHour;
  if (!Application::IsDebugBuild()) return;
  // Debug: the menu button with the broom hand's stick held in, or the key C, switches flying
  // and pointing.
  InputManager* input = GameInstance::InputManager();
  const bool buttons = input && input->menuButtonDown && input->nonDominantThumbPadClickPress;
  if (buttons || Keyboard::GetKeyDown(KeyCode::C))
    PlayerTypeChange(playerType == playerTypeList::Move ? playerTypeList::UI : playerTypeList::Move);
}

void PlayerStatus::PlayerTypeChange(playerTypeList type) {
  // Asking for the current type changes nothing, so it cannot disturb a stop set by another class.
  // A real change to Move clears isForcedStop whoever set it, as the flag keeps no record of its
  // owner.
  if (type == playerType) return;
  playerType = type;
  if (type == playerTypeList::UI) {
    isForcedStop = true;
    if (rayCylinder_Right) rayCylinder_Right->SetActive(true);
  } else {
    isForcedStop = false;
    if (rayCylinder_Right) rayCylinder_Right->SetActive(false);
  }
}

void PlayerStatus::RayCylinderLockAtTarget(Vector3 target) {
  if (rayCylinder_Right) rayCylinder_Right->transform()->LookAt(target);
}

void PlayerStatus::RayCylinderLockAtFoward() {
  if (!rayCylinder_Right) return;
  Transform* t = rayCylinder_Right->transform();
  // Takes the parent's forward, since the ray's own may still point at the last target. Without a
  // parent it uses the world's forward.
  Vector3 forward = t->parent() ? t->parent()->forward() : Vector3::forward();
  t->LookAt(t->position() + forward);
}
