#pragma once
// Curves of keys with tangents, evaluated as cubic Hermite segments between keys and held
// at the first and last key's value outside them. A key given without tangents has flat
// (zero) tangents, as a key made from a time and a value always does.
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  Keyframe() = default;
  Keyframe(float t, float v) : time(t), value(v) {}
  Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  float Evaluate(float time) const;
  // The value of the last key at or before `time` (the first key's before it): a curve of
  // something that switches, such as an object being shown.
  float EvaluateHeld(float time) const;

  // Keys are kept sorted by time; AddKey returns the new key's index.
  int AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

// Stored as an array of keys: [time, value] or [time, value, inTangent, outTangent], or
// objects {"time", "value", "inTangent", "outTangent"}.
void to_json(nlohmann::json& j, const AnimationCurve& curve);
void from_json(const nlohmann::json& j, AnimationCurve& curve);

}  // namespace engine
