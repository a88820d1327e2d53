/*
 * Looks up the sibling in Start and hands pose requests on to it; while that reference is empty, a
 * request is logged and dropped.
 */
#include "debug/pose/MotionChanger.h"

#include "debug/pose/HumanoidMotionChanger.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MotionChanger)

void MotionChanger::Start() {
  humanoidMotionChanger = engine::Ref<HumanoidMotionChanger>(GetComponent<HumanoidMotionChanger>());
}

void MotionChanger::ChangeMotion(int motionId, CharacterName character) {
  if (!humanoidMotionChanger) {
    engine::Debug::LogError("MotionChanger: no HumanoidMotionChanger beside it");
    return;
  }
  // The callee takes the character first, the reverse of this method's order.
  humanoidMotionChanger->ChangePose(character, motionId);
}
