/*
 * Keeps keys in time order and evaluates them as smooth or held curves. Both constructors sort and
 * AddKey inserts in place, so the evaluators can find a segment by binary search. JSON is read
 * through the sorting constructor too, so stored keys may come in any order.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
  // Stable, so keys sharing a time keep the order they were given in; the last of them sets the
  // value just after that time.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe key) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  // Goes after existing keys of the same time, as Sort would leave it: with keys at 0, 1, 1, 2 a
  // new key at 1 gets index 3.
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1 || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto upper = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  // For a time strictly between the first and last key, upper is neither begin nor end, so upper -
  // 1 is a valid key.
  const Keyframe& k1 = *upper;
  const Keyframe& k0 = *(upper - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  // Infinite tangents make a step.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float t = (time - k0.time) / dt;
  const float t2 = t * t, t3 = t2 * t;
  const float h00 = 2 * t3 - 3 * t2 + 1;
  const float h10 = t3 - 2 * t2 + t;
  const float h01 = -2 * t3 + 3 * t2;
  const float h11 = t3 - t2;
  // Tangents are value per unit of time, so dt scales them to the segment. With flat keys (0, 0)
  // and (2, 10), time 0.5 gives t = 0.25, h01 = 0.15625 and the value 1.5625.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float AnimationCurve::EvaluateHeld(float time) const {
  if (keys_.empty()) return 0.0f;
  auto upper = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  return upper == keys_.begin() ? keys_.front().value : (upper - 1)->value;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  // The same slope on both inner tangents makes the cubic a straight line. Equal times return
  // earlier because they would divide by zero here.
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve{Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

void to_json(nlohmann::json& j, const AnimationCurve& curve) {
  j = nlohmann::json::array();
  for (const Keyframe& k : curve.keys()) j.push_back({k.time, k.value, k.inTangent, k.outTangent});
}

void from_json(const nlohmann::json& j, AnimationCurve& curve) {
  if (!j.is_array()) throw std::runtime_error("a curve is an array of keys");
  std::vector<Keyframe> keys;
  for (const auto& k : j) {
    Keyframe key;
    if (k.is_array()) {
      if (k.size() != 2 && k.size() != 4) throw std::runtime_error("a key is [time, value] or [time, value, in, out]");
      key.time = k[0].get<float>();
      key.value = k[1].get<float>();
      if (k.size() == 4) {
        key.inTangent = k[2].get<float>();
        key.outTangent = k[3].get<float>();
      }
    } else if (k.is_object()) {
      key.time = k.at("time").get<float>();
      key.value = k.at("value").get<float>();
      key.inTangent = k.value("inTangent", 0.0f);
      key.outTangent = k.value("outTangent", 0.0f);
    } else {
      throw std::runtime_error("a key is an array or an object");
    }
    keys.push_back(key);
  }
  // Assigned last, so a bad key throws with the caller's curve unchanged.
  curve = AnimationCurve(std::move(keys));
}

}  // namespace engine
