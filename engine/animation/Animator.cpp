#include "engine/animation/Animator.h"

#include "engine/Registry.h"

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

void Animator::Fields(Archive& ar) {
  ar("updateMode", updateMode);
  ar("speed", speed);
}

ENGINE_REGISTER_COMPONENT(Animator)

}  // namespace engine
