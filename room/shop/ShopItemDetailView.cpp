/*
 * Fills one panel from either a broom or an accessory. Both SetParam overloads start with
 * SetTexts, which also hides the extra picture, and then switch the gauges on or off, so neither
 * is left over from the item shown before.
 */
#include "room/shop/ShopItemDetailView.h"

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace {
// Switches the component's whole object, and does nothing for an unset reference.
void SetActive(engine::Component* c, bool active) {
  if (c) c->gameObject()->SetActive(active);
}
}  // namespace

void ShopItemDetailView::SetTexts(const std::string& name, const std::string& description, int rank) {
  title.Set(LocalisedText(name));
  body.Set(LocalisedText(description));
  if (auto* r = rankIconView.get()) r->SetRank(rank);
  // Hidden for every item; the accessory overload may show it again, so that test has to come
  // after SetTexts.
  SetActive(hanSpriteRenderer.get(), false);
}

void ShopItemDetailView::SetGaugesActive(bool active) {
  SetActive(statusViewSpeed.get(), active);
  SetActive(statusViewAcceleration.get(), active);
  SetActive(statusViewHandling.get(), active);
}

void ShopItemDetailView::SetParam(const BroomStatus& broom) {
  SetTexts(broom.displayName, broom.description, broom.rank);
  // Needed each time, as an accessory shown before leaves the gauges off.
  SetGaugesActive(true);
  if (auto* g = statusViewSpeed.get()) g->SetBroomSpeed(broom.defaultSpeed);
  if (auto* g = statusViewAcceleration.get()) g->SetBroomAcceleration(broom.defaultAcceleration);
  if (auto* g = statusViewHandling.get()) g->SetBroomHandling(broom.defaultControll);
}

void ShopItemDetailView::SetParam(const AccessoryStatus& accessory) {
  SetTexts(accessory.displayName, accessory.description, accessory.rank);
  SetGaugesActive(false);
  const LocalizeManager* texts = GameInstance::LocalizeManager();
  // Without a localisation manager the language counts as not Japanese.
  const bool japanese = texts && texts->CurrentTextLanguage() == LocalizeManager::kJapanese;
  // The description in the data is the text key, not the translated text, so the comparison holds
  // whatever text is displayed.
  if (japanese && accessory.description == "GAME_ITEM_GEM_AQUARIUS_DESCRIPTION") SetActive(hanSpriteRenderer.get(), true);
}

void ShopItemDetailView::ChangeBGColor(engine::Color color) {
  if (auto* r = bgSpriteRenderer.get()) r->color = color;
}

void ShopItemDetailView::Fields(engine::Archive& ar) {
  ar("bgSpriteRenderer", bgSpriteRenderer);
  title.Fields(ar, "title");
  body.Fields(ar, "body");
  ar("rankIconView", rankIconView);
  ar("statusViewSpeed", statusViewSpeed);
  ar("statusViewAcceleration", statusViewAcceleration);
  ar("statusViewHandling", statusViewHandling);
  ar("hanSpriteRenderer", hanSpriteRenderer);
}

ENGINE_REGISTER_COMPONENT(ShopItemDetailView)
