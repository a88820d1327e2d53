/*
 * Puts texts, sizes, colours and the currency picture into renderers, each of which may be unset.
 * The last strings and sizes are remembered, so a size change can write the same text again and a
 * new price keeps the size chosen before.
 */
#include "room/shop/BuyButtonView.h"

#include "engine/Registry.h"
#include "engine/render/TextMesh.h"

// A value outside the enum gets the normal size.
float BuyButtonView::FontSize(Size size) {
  switch (size) {
    case Size::Big: return FontSizeBig;
    case Size::Small: return FontSizeSmall;
    default: return FontSizeNormal;
  }
}

void BuyButtonView::SetLabelText(const std::string& text, Size size) {
  label_ = text;
  labelText.Set(text);
  labelSize_ = size;
  // Only the rich-text mesh is sized: the plain one is the fallback's fixed size.
  if (auto* rich = labelText.richText.get()) rich->fontSize = FontSize(size);
}

// Passes label_ as its own new value; assigning a std::string to itself leaves it unchanged.
void BuyButtonView::SetLabelTextSize(Size size) { SetLabelText(label_, size); }

// Takes no size, so the remembered one is applied: after SetPriceTextSize(Size::Small), a price of
// 1200 is written as "1200" at 0.3.
void BuyButtonView::SetPriceText(int price) {
  price_ = std::to_string(price);
  priceText.Set(price_);
  if (auto* rich = priceText.richText.get()) rich->fontSize = FontSize(priceSize_);
}

void BuyButtonView::SetPriceTextSize(Size size) {
  priceSize_ = size;
  // Before the first SetPriceText this writes an empty text.
  priceText.Set(price_);
  if (auto* rich = priceText.richText.get()) rich->fontSize = FontSize(size);
}

void BuyButtonView::ChangeBGColor(engine::Color color) {
  if (auto* r = bgSpriteRenderer.get()) r->color = color;
}

void BuyButtonView::ChangeNumberBGColor(engine::Color color) {
  if (auto* r = bgNumSpriteRenderer.get()) r->color = color;
}

void BuyButtonView::ChangeIconToOmbraP() {
  if (auto* r = iconSpriteRenderer.get()) r->sprite = ombraPSprite;
}

void BuyButtonView::ChangeIconToMagicStone() {
  if (auto* r = iconSpriteRenderer.get()) r->sprite = magicStoneSprite;
}

void BuyButtonView::Fields(engine::Archive& ar) {
  ar("ombraPSprite", ombraPSprite);
  ar("magicStoneSprite", magicStoneSprite);
  ar("bgSpriteRenderer", bgSpriteRenderer);
  ar("bgNumSpriteRenderer", bgNumSpriteRenderer);
  ar("iconSpriteRenderer", iconSpriteRenderer);
  labelText.Fields(ar, "labelText");
  priceText.Fields(ar, "priceText");
}

ENGINE_REGISTER_COMPONENT(BuyButtonView)
