/*
 * Chooses the broom or the accessory pictures by shop category and puts the item's picture on the
 * icon; the magic-stone categories use the same pictures as the plain ones.
 */
#include "room/broomview/ItemIconView.h"

#include <string>

#include "engine/Log.h"
#include "engine/Registry.h"

void ItemIconView::SetIcon(int itemId, int shopCategory) {
  const std::vector<engine::SpritePtr>* table = nullptr;
  if (shopCategory == CategoryBroom || shopCategory == CategoryBroomMagicStone) table = &broomSprites;
  else if (shopCategory == CategoryMod || shopCategory == CategoryModMagicStone) table = &modSprites;
  if (!table) return;
  // Item 1 takes picture 0; id 0 becomes -1, which the range check below turns away.
  const int index = itemId - 1;
  if (index < 0 || index >= static_cast<int>(table->size())) {
    engine::Debug::LogWarning("ItemIconView: no picture for item " + std::to_string(itemId) + " of category " +
                              std::to_string(shopCategory));
    return;
  }
  if (auto* r = iconSpriteRenderer.get()) r->sprite = (*table)[static_cast<size_t>(index)];
}

ENGINE_REGISTER_COMPONENT(ItemIconView)
