#pragma once
// Colour gradients as the particle and trail data use them: colour keys and alpha keys
// over 0..1, blended linearly between keys and held beyond the first and last key.
#include <vector>

#include "engine/Archive.h"
#include "engine/Math.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0;
  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
 public:
  // White and opaque over the whole range.
  Gradient();
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  // Keys are kept sorted by time; an empty list falls back to white or opaque.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // The colour at t (clamped to 0..1); alpha comes from the alpha keys.
  Color Evaluate(float t) const;

  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

// { "colorKeys": [[r,g,b,time], ...], "alphaKeys": [[alpha,time], ...] }
void to_json(Json& j, const Gradient& g);
void from_json(const Json& j, Gradient& g);

}  // namespace engine
