#include "engine/animation/Animator.h"

#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine {

Animator::Parameter& Animator::Slot(const std::string& name, ParameterType type) {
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
  ++p.triggerCount;
}
void Animator::ResetTrigger(const std::string& name) { Slot(name, ParameterType::Trigger).flag = false; }
bool Animator::IsTriggerSet(const std::string& name) const {
  const Parameter* p = Find(name);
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
}

float Animator::CurrentStateNormalizedTime() const {
  if (currentState_.empty()) return 0.0f;
  auto it = stateLengths.find(currentState_);
  const double length = it != stateLengths.end() && it->second > 0 ? it->second : 1.0;
  return static_cast<float>(stateTime_ / length);
}

void Animator::Update(float deltaTime) {
  const double step = static_cast<double>(deltaTime) * speed;
  playbackTime_ += step;
  stateTime_ += step;
}

void Animator::Update() {
  Update(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Fields(Archive& ar) {
  ar("updateMode", updateMode);
  ar("speed", speed);
  LayerFields(ar);
}

ENGINE_REGISTER_COMPONENT(Animator)

}  // namespace engine
