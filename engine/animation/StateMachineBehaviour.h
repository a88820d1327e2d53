#pragma once
// Behaviours of animator states: a component on the animator's object names the states it
// belongs to ("states"); the animator tells it when one of them is entered (Play) and on each
// of its updates while one of them is current.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"

namespace engine {

class Animator;

class StateMachineBehaviour : public Component {
 public:
  std::vector<std::string> states;

  bool BelongsTo(const std::string& state) const;
  virtual void OnStateEnter(Animator& animator, const std::string& state) {}
  virtual void OnStateUpdate(Animator& animator, const std::string& state) {}

  void Fields(Archive& ar) override { ar("states", states); }
};

// Components on an animator's object that take part in its inverse-kinematics pass, run once
// per animator update after the animation has advanced.
class AnimatorIKHandler {
 public:
  virtual ~AnimatorIKHandler() = default;
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace engine
