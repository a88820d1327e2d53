#pragma once
// Animators as data: the bool, integer, float and trigger parameters that the game sets,
// the update mode (scaled or unscaled time) and the playback speed. The animations behind
// them are the designers'; headless, nothing moves, but tests read what the game asked for.
#include <map>
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class Animator : public Component {
 public:
  enum class ParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  // A trigger stays set until an animation consumes it or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  // How many times a trigger was set since the animator was created (tests).
  int TriggerCount(const std::string& name) const;

  bool HasParameter(const std::string& name) const { return params_.count(name) > 0; }

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.0f;

  void Fields(Archive& ar) override;

 private:
  struct Parameter {
    ParameterType type = ParameterType::Float;
    float number = 0;  // float and int values
    bool flag = false;  // bool and trigger values
    int triggerCount = 0;
  };
  Parameter& Slot(const std::string& name, ParameterType type);
  const Parameter* Find(const std::string& name) const;
  std::map<std::string, Parameter> params_;
};

}  // namespace engine
