#include "race/hud/RankNumberView.h"

#include <algorithm>
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RankNumberView)

void RankNumberView::Fields(engine::Archive& ar) {
  ar("spriteRenderer", spriteRenderer);
  ar("numberSprites", numberSprites);
}

void RankNumberView::SetNumber(int number) {
  if (!spriteRenderer || numberSprites.empty()) {
    engine::Debug::LogWarning("RankNumberView.SetNumber: no renderer or no number pictures");
    return;
  }
  // A scene with fewer than five pictures shows its last one for the numbers it lacks.
  const int n = std::clamp(number, 0, std::min(kMaxNumber, static_cast<int>(numberSprites.size()) - 1));
  spriteRenderer->sprite = numberSprites[static_cast<size_t>(n)];
}
