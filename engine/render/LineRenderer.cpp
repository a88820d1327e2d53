/*
 * Stores a line's points behind bounds-checked access and edits its end colours through the
 * gradient. The start and end colours have no fields of their own: setting one rewrites a gradient
 * key, and reading one evaluates the gradient.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/Registry.h"

namespace engine {

void SetGradientEnd(Gradient& gradient, bool atStart, Color c) {
  auto colors = gradient.colorKeys();
  auto alphas = gradient.alphaKeys();
  float at = atStart ? 0.0f : 1.0f;
  // Keys beyond the end count as being at it, so the new key is the only one left there. Setting
  // the start drops keys at -0.1 and 0 but keeps one at 0.3.
  auto sameEnd = [&](float t) { return atStart ? t <= 0.0f : t >= 1.0f; };
  std::erase_if(colors, [&](const GradientColorKey& k) { return sameEnd(k.time); });
  std::erase_if(alphas, [&](const GradientAlphaKey& k) { return sameEnd(k.time); });
  colors.push_back({Color{c.r, c.g, c.b, 1.0f}, at});
  alphas.push_back({c.a, at});
  gradient.SetKeys(std::move(colors), std::move(alphas));
}

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the line.
  positions_.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetStartColor(Color c) { SetGradientEnd(colorGradient, true, c); }
void LineRenderer::SetEndColor(Color c) { SetGradientEnd(colorGradient, false, c); }

void LineRenderer::Fields(Archive& ar) {
  Renderer::Fields(ar);
  ar("useWorldSpace", useWorldSpace);
  ar("loop", loop);
  ar("startWidth", startWidth);
  ar("endWidth", endWidth);
  ar("widthMultiplier", widthMultiplier);
  ar("colorGradient", colorGradient);
  ar("positions", positions_);
}

ENGINE_REGISTER_COMPONENT(LineRenderer)

}  // namespace engine
