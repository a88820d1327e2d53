// The animator's humanoid side: bones by id, the inverse-kinematics pass and the behaviours
// of its states.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

bool StateMachineBehaviour::BelongsTo(const std::string& state) const {
  return std::find(states.begin(), states.end(), state) != states.end();
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  // The lists pair up by index, so the walk stops at the end of the shorter one. With a repeated
  // id the first entry wins.
  for (size_t i = 0; i < humanBoneIds.size() && i < humanBones.size(); ++i)
    if (humanBoneIds[i] == static_cast<int>(bone)) return humanBones[i].get();
  return nullptr;
}

void Animator::RunIKPass() {
  GameObject* go = gameObject();
  if (!go) return;
  const auto handlers = go->GetComponents<AnimatorIKHandler>();
  if (handlers.empty()) return;
  ++ikPasses_;
  // Cleared before the handlers run, so a look-at lasts only while a handler asks for it again in
  // each pass. The position is kept.
  lookAtWeight_ = 0;
  const auto self = life();
  for (AnimatorIKHandler* h : handlers) {
    h->OnAnimatorIK(0);
    // A handler may destroy the animator, so its life is checked after each call.
    if (!self->alive) return;
  }
}

void Animator::EnterBehaviours() {
  GameObject* go = gameObject();
  if (!go || currentState_.empty()) return;
  // A copy, because a behaviour that calls Play would change currentState_ while this loop still
  // compares and passes the name.
  const std::string state = currentState_;
  for (StateMachineBehaviour* b : go->GetComponents<StateMachineBehaviour>())
    if (b->enabled() && b->BelongsTo(state)) b->OnStateEnter(*this, state);
}

void Animator::UpdateBehaviours() {
  GameObject* go = gameObject();
  if (!go) return;
  const std::string state = currentState_;
  for (StateMachineBehaviour* b : go->GetComponents<StateMachineBehaviour>())
    if (b->enabled() && b->BelongsTo(state)) b->OnStateUpdate(*this, state);
}

void Animator::HumanoidFields(Archive& ar) {
  ar("humanBoneIds", humanBoneIds);
  ar("humanBones", humanBones);
}

}  // namespace engine
