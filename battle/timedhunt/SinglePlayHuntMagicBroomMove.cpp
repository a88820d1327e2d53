/*
 * Keeps a velocity for the object that carries the component: each frame drag shrinks it, a held
 * grip adds a push along the dummy broom's local direction, and the object's own rotation turns
 * the result before it moves the position. Init must run before Update does anything; ToImmovable
 * only pauses the movement, and moveVector keeps its value.
 */
#include "battle/timedhunt/SinglePlayHuntMagicBroomMove.h"

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

void SinglePlayHuntMagicBroomMove::Init() {
  engine::GameObject* broom = engine::GameObject::FindWithTag(kBroomTag);
  broomTransform = broom ? broom->transform() : nullptr;
  if (!broom) engine::Debug::LogWarning("SinglePlayHuntMagicBroomMove: no object tagged \"Broom/DummyBroom\"; the broom pushes nowhere");
  isInit = true;
}

void SinglePlayHuntMagicBroomMove::Update() {
  if (!isInit || !isMovable) return;
  const float dt = engine::Time::deltaTime();
  moveVector -= moveVector * moveSpeedDeceleration * dt;
  InputManager* input = GameInstance::InputManager();
  // The cap is tested before the push: at speed 9.9 a 0.02 s frame can still add 0.2.
  if (input && input->nonDominantGripPress && moveVector.magnitude() < moveSpeedMax && broomTransform) {
    const engine::Vector3 f = broomTransform->localRotation() * engine::Vector3::forward();
    moveVector += engine::Vector3{f.x, f.y, 0} * moveSpeedAcceleration * dt;
  }
  transform()->SetLocalPosition(transform()->localPosition() + (transform()->rotation() * moveVector) * dt);
  speed = moveVector.magnitude();
}

void SinglePlayHuntMagicBroomMove::Fields(engine::Archive& ar) {
  ar("moveSpeedMax", moveSpeedMax);
  ar("moveSpeedAcceleration", moveSpeedAcceleration);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntMagicBroomMove)
ENGINE_REGISTER_COMPONENT(SinglePlayBattleMagicBroomMove)
