/*
 * Makes an idle state break off at random by timing fixed intervals and drawing once at the end of
 * each.
 */
#include "story/cinematics/RandomBreakMotion.h"

#include <cstdint>

#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"

void RandomBreakMotion::OnStateEnter(engine::Animator& animator, const std::string&) {
  // The one shared generator restarts from the whole seconds of game time.
  engine::Random::InitState(static_cast<std::uint64_t>(engine::Time::time()));
  // Clears a trigger left set earlier, which could otherwise cause a break right on entry.
  animator.ResetTrigger("RandomTrigger");
  timer = 0;
}

void RandomBreakMotion::OnStateUpdate(engine::Animator& animator, const std::string&) {
  timer += engine::Time::deltaTime();
  if (timer < interval) return;
  // Keeps the remainder, so 6.1 seconds carries 0.1 into the next interval.
  timer -= interval;
  if (engine::Random::Value() <= probability) animator.SetTrigger("RandomTrigger");
}

void RandomBreakMotion::Fields(engine::Archive& ar) {
  StateMachineBehaviour::Fields(ar);
  ar("interval", interval);
  ar("probability", probability);
}

ENGINE_REGISTER_COMPONENT(RandomBreakMotion)
