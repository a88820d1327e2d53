#pragma once
// A sprite drawn only in part: the fill amount (0 to 1) is the share shown, filled along the
// sprite's width from its left edge. Values outside 0 to 1 are clamped, and a value that is
// not a number shows nothing.
#include "engine/Archive.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class FilledImage : public SpriteRenderer {
 public:
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  void Fields(Archive& ar) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
