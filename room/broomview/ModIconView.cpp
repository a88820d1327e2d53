/*
 * Puts an accessory's picture on the icon, using the id itself as the index: with 10 pictures, id
 * 12 shows picture 9.
 */
#include "room/broomview/ModIconView.h"

#include <algorithm>

#include "engine/Registry.h"

void ModIconView::SetId(int accessoryId) {
  auto* r = modSpriteRenderer.get();
  if (!r || modSprites.empty()) return;
  const int i = std::clamp(accessoryId, 0, static_cast<int>(modSprites.size()) - 1);
  r->sprite = modSprites[static_cast<size_t>(i)];
}

ENGINE_REGISTER_COMPONENT(ModIconView)
