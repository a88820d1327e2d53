/*
 * Moves its object by moveVector, which is kept between frames. Update does nothing until Init has
 * run and ToMovable has been called; then it slows the vector, adds a push if the grip is held,
 * and applies the result.
 */
#include "story/tutorial/TutorialMagicBroomMove.h"

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

ENGINE_REGISTER_COMPONENT(TutorialMagicBroomMove)

void TutorialMagicBroomMove::Fields(engine::Archive& ar) {
  ar("moveSpeedMax", moveSpeedMax);
  ar("moveSpeedAcceleration", moveSpeedAcceleration);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
}

void TutorialMagicBroomMove::Init() {
  if (engine::GameObject* broom = engine::GameObject::FindWithTag("Broom/DummyBroom"))
    broomTransform = engine::Ref<engine::Transform>(broom->transform());
  isInit = true;
}

void TutorialMagicBroomMove::Update() {
  if (!isInit || !isMovable) return;
  const float dt = engine::Time::deltaTime();
  // The loss grows with speed: at the default 1.0, a speed of 10 loses 10 per second, as much as a
  // full default push adds.
  moveVector -= moveVector * (moveSpeedDeceleration * dt);
  const InputManager* input = GameInstance::InputManager();
  const engine::Transform* broom = broomTransform.get();
  // The cap is tested before the push, so one frame's push may carry the speed slightly past it.
  if (input && input->nonDominantGripPress && broom && moveVector.magnitude() < moveSpeedMax) {
    const engine::Vector3 d = broom->localRotation() * engine::Vector3::forward();
    moveVector += engine::Vector3{d.x, d.y, 0.0f} * (moveSpeedAcceleration * dt);
  }
  transform()->SetLocalPosition(transform()->localPosition() + transform()->rotation() * moveVector * dt);
  speed = moveVector.magnitude();
}
