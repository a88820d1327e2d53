/*
 * Holds named parameters and one current state with its clock. Play sets the state and clock, then
 * binds and applies the curves and enters the behaviours. Each Update moves the clock, applies the
 * curves, raises the events passed and updates the behaviours, in that order, so event receivers
 * run after the frame's curves are applied. The IK pass comes last, with or without a state.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine {

Animator::Parameter& Animator::Slot(const std::string& name, ParameterType type) {
  // Creates the parameter on first write. A change of type keeps the stored values: Bool and
  // Trigger share flag, Int and Float share number, so 2.7 set by SetFloat reads as 2 through
  // GetInteger.
  Parameter& p = params_[name];
  p.type = type;
  return p;
}

const Animator::Parameter* Animator::Find(const std::string& name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetBool(const std::string& name, bool value) { Slot(name, ParameterType::Bool).flag = value; }
bool Animator::GetBool(const std::string& name) const {
  const Parameter* p = Find(name);
  return p && p->flag;
}
void Animator::SetInteger(const std::string& name, int value) {
  Slot(name, ParameterType::Int).number = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  const Parameter* p = Find(name);
  return p ? static_cast<int>(p->number) : 0;
}
void Animator::SetFloat(const std::string& name, float value) { Slot(name, ParameterType::Float).number = value; }
float Animator::GetFloat(const std::string& name) const {
  const Parameter* p = Find(name);
  return p ? p->number : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
  Parameter& p = Slot(name, ParameterType::Trigger);
  p.flag = true;
  // ResetTrigger clears only the flag, so the count still tells how often the trigger was set.
  ++p.triggerCount;
}
void Animator::ResetTrigger(const std::string& name) { Slot(name, ParameterType::Trigger).flag = false; }
bool Animator::IsTriggerSet(const std::string& name) const {
  const Parameter* p = Find(name);
  // The type is checked because a Bool uses the same flag.
  return p && p->type == ParameterType::Trigger && p->flag;
}
int Animator::TriggerCount(const std::string& name) const {
  const Parameter* p = Find(name);
  return p ? p->triggerCount : 0;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  currentState_ = stateName;
  auto it = stateLengths.find(stateName);
  const float length = it != stateLengths.end() && it->second > 0 ? it->second : 1.0f;
  stateTime_ = static_cast<double>(normalizedTime) * length;
  // Events up to this time count as raised. From the start it is -1, so an event at time 0 still
  // fires; starting a 2 s state at 0.5 gives 1, and an event at 1 s is skipped.
  eventsRaisedTo_ = stateTime_ > 0 ? stateTime_ : -1;
  BindCurves();
  // Posed at once, so the frame that shows the object does not show it unposed.
  ApplyCurves();
  EnterBehaviours();
}

void Animator::OnEnable() {
  if (!playOnEnable.empty()) Play(playOnEnable);
}

void to_json(Json& j, const AnimationEvent& e) { j = Json{{"time", e.time}, {"functionName", e.functionName}}; }
void from_json(const Json& j, AnimationEvent& e) {
  e.time = j.at("time").get<float>();
  e.functionName = j.at("functionName").get<std::string>();
}

void Animator::RaiseEvents() {
  auto it = clipEvents.find(currentState_);
  if (it == clipEvents.end() || stateTime_ <= eventsRaisedTo_) return;
  const double from = eventsRaisedTo_, to = stateTime_;
  // Moved on before any receiver runs, so a receiver that calls Play sets its own mark and this
  // call does not overwrite it.
  eventsRaisedTo_ = to;
  // Copied out of clipEvents, so the loop below does not depend on that map while receivers run.
  std::vector<AnimationEvent> due;
  // The start is excluded and the end included: going from 0.4 to 0.5 raises an event at 0.5 now
  // and not again next frame.
  for (const AnimationEvent& e : it->second)
    if (e.time > from && e.time <= to) due.push_back(e);
  std::stable_sort(due.begin(), due.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  const std::string state = currentState_;
  const auto self = life();
  for (const AnimationEvent& e : due) {
    // A receiver may hide or destroy the object, or play another state: the rest then stop.
    if (!self->alive || currentState_ != state || !gameObject() || !gameObject()->activeInHierarchy()) return;
    for (AnimationEventReceiver* r : gameObject()->GetComponents<AnimationEventReceiver>()) {
      r->OnAnimationEvent(e.functionName);
      if (!self->alive) return;
    }
  }
}

float Animator::CurrentStateNormalizedTime() const {
  if (currentState_.empty()) return 0.0f;
  auto it = stateLengths.find(currentState_);
  const double length = it != stateLengths.end() && it->second > 0 ? it->second : 1.0;
  // Not capped at 1: 3 s into a 2 s state gives 1.5.
  return static_cast<float>(stateTime_ / length);
}

void Animator::Update(float deltaTime) {
  const double step = static_cast<double>(deltaTime) * speed;
  playbackTime_ += step;
  stateTime_ += step;
  if (!currentState_.empty()) ApplyCurves();
  if (!currentState_.empty()) RaiseEvents();
  if (!currentState_.empty()) UpdateBehaviours();
  RunIKPass();
}

void Animator::Update() {
  Update(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Fields(Archive& ar) {
  ar("updateMode", updateMode);
  ar("speed", speed);
  ar("stateLengths", stateLengths);
  ar("clipEvents", clipEvents);
  ar("clipCurves", clipCurves);
  ar("playOnEnable", playOnEnable);
  LayerFields(ar);
  HumanoidFields(ar);
}

ENGINE_REGISTER_COMPONENT(Animator)

}  // namespace engine
