/*
 * Keeps colour keys and alpha keys as two separate tracks, each sorted by time and never empty.
 * Constructors and the JSON reader all go through SetKeys, which sets up both conditions. Evaluate
 * relies on them when it samples each track on its own and joins the results into one colour.
 */
#include "engine/render/Gradient.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

Gradient::Gradient() { SetKeys({}, {}); }

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  if (colorKeys.empty()) colorKeys = {{Color::white(), 0.0f}, {Color::white(), 1.0f}};
  if (alphaKeys.empty()) alphaKeys = {{1.0f, 0.0f}, {1.0f, 1.0f}};
  // Stable, so keys sharing a time keep their given order; two keys at 0.5 make a hard step there.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

namespace {
// Linear blend between the two keys around t; held beyond the ends.
template <class Key, class Get, class Mix>
auto Sample(const std::vector<Key>& keys, float t, Get get, Mix mix) {
  // Reads the first key unchecked, so the list must not be empty. With keys at 0.2 and 0.6, t =
  // 0.3 gives f = 0.25, and t = 0.1 returns the first key.
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.time - a.time;
      float f = span > 0 ? (t - a.time) / span : 1.0f;
      return mix(get(a), get(b), f);
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Color c = Sample(colorKeys_, t, [](const GradientColorKey& k) { return k.color; },
                   [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
  // Overwrites whatever alpha the colour keys blended to.
  c.a = Sample(alphaKeys_, t, [](const GradientAlphaKey& k) { return k.alpha; },
               [](float a, float b, float f) { return Mathf::Lerp(a, b, f); });
  return c;
}

void to_json(Json& j, const Gradient& g) {
  Json colors = Json::array(), alphas = Json::array();
  // A colour key's own alpha is not written; reading sets it to 1.
  for (auto& k : g.colorKeys()) colors.push_back(Json::array({k.color.r, k.color.g, k.color.b, k.time}));
  for (auto& k : g.alphaKeys()) alphas.push_back(Json::array({k.alpha, k.time}));
  j = Json{{"colorKeys", colors}, {"alphaKeys", alphas}};
}

void from_json(const Json& j, Gradient& g) {
  if (!j.is_object()) throw std::runtime_error("a gradient is an object with colorKeys and alphaKeys");
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  // A missing list stays empty and gets the SetKeys default. An entry that is too short throws
  // here, before g has been touched.
  for (auto& k : j.value("colorKeys", Json::array()))
    colors.push_back({Color{k.at(0).get<float>(), k.at(1).get<float>(), k.at(2).get<float>(), 1.0f}, k.at(3).get<float>()});
  for (auto& k : j.value("alphaKeys", Json::array())) alphas.push_back({k.at(0).get<float>(), k.at(1).get<float>()});
  g.SetKeys(std::move(colors), std::move(alphas));
}

}  // namespace engine
