/*
 * Hands an accessory row's name, rank and skill id to the line's parts, skipping an icon view that
 * isn't set.
 */
#include "room/broomview/ModNameView.h"

#include "engine/Registry.h"

void ModNameView::SetParam(const AccessoryStatus& accessory) {
  nameText.Set(LocalisedText(accessory.displayName));
  if (auto* r = rankView.get()) r->SetRank(accessory.rank);
  if (auto* s = skillIconView.get()) s->SetId(accessory.skillId);
}

ENGINE_REGISTER_COMPONENT(ModNameView)
