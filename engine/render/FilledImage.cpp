/*
 * Holds a sprite's fill amount, with loaded values passing through the same clamp.
 */
#include "engine/render/FilledImage.h"

#include <cmath>

#include "engine/Registry.h"

namespace engine {

void FilledImage::SetFillAmount(float amount) {
  // NaN fails both comparisons, so it needs its own test.
  fillAmount_ = std::isnan(amount) ? 0.0f : amount < 0 ? 0.0f : amount > 1 ? 1.0f : amount;
}

void FilledImage::Fields(Archive& ar) {
  SpriteRenderer::Fields(ar);
  float amount = fillAmount_;
  ar("fillAmount", amount);
  SetFillAmount(amount);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::FilledImage, FilledImage)
