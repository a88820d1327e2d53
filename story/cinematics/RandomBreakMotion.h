#pragma once
// A break from an idle state now and then: while one of its states plays, every `interval`
// seconds a draw at or below `probability` sets the animator's "RandomTrigger".
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"

class RandomBreakMotion : public engine::StateMachineBehaviour {
 public:
  float timer = 0;
  float interval = 6.0f;
  float probability = 0.1f;

  void OnStateEnter(engine::Animator& animator, const std::string& state) override;
  void OnStateUpdate(engine::Animator& animator, const std::string& state) override;
  void Fields(engine::Archive& ar) override;
};
