/*
 * Puts the picture for a rank on the sprite renderer.
 */
#include "race/hud/RankIconView.h"

#include <algorithm>
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RankIconView)

void RankIconView::Fields(engine::Archive& ar) {
  ar("spriteRenderer", spriteRenderer);
  ar("rankSprites", rankSprites);
}

void RankIconView::SetRank(int rank) {
  if (!spriteRenderer || rankSprites.empty()) {
    engine::Debug::LogWarning("RankIconView.SetRank: no renderer or no rank pictures");
    return;
  }
  // With five pictures, rank 0 becomes 1 and rank 9 becomes 5. An empty list is turned away first
  // because clamp needs 1 <= size.
  const int r = std::clamp(rank, 1, static_cast<int>(rankSprites.size()));
  spriteRenderer->sprite = rankSprites[static_cast<size_t>(r - 1)];
}
