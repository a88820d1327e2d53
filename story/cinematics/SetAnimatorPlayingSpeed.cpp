/*
 * Lets an event list change how fast a character's animation plays. The character is looked up by
 * charaID on every call, so it need not exist before then.
 */
#include "story/cinematics/SetAnimatorPlayingSpeed.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/animation/Animator.h"
#include "engine/events/EventList.h"
#include "story/cinematics/TalkCharacters.h"

void SetAnimatorPlayingSpeed::SetSpeed(float speed) {
  engine::GameObject* chara = TalkCharacters::Find(charaID);
  engine::Animator* animator = chara ? chara->GetComponentInChildren<engine::Animator>(true) : nullptr;
  // Covers both a character that is not found and one without an animator.
  if (!animator) {
    engine::Debug::LogError("SetAnimatorPlayingSpeed: no character " + std::to_string(charaID));
    return;
  }
  animator->speed = speed;
}

namespace {
// Makes SetSpeed callable by name, with the event's float argument as the speed.
const auto kSetSpeed = engine::EventOperationOf<SetAnimatorPlayingSpeed>(
    "SetAnimatorPlayingSpeed", "SetSpeed",
    [](SetAnimatorPlayingSpeed& s, const engine::EventArgument& a) { s.SetSpeed(a.floatValue); });
}  // namespace

ENGINE_REGISTER_COMPONENT(SetAnimatorPlayingSpeed)
