/*
 * Separates what is wired from what is remembered: sprites, renderers and text pairs go through
 * Fields, while the strings and sizes are run-time state that starts empty and at Normal.
 */
#pragma once
// The shop's buy button: a label in three sizes, the price, the button's and the price
// field's colours, and the currency picture.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "room/broomview/TextPair.h"

// The numbers run against the size: 0 is the largest text and 2 the smallest.
#define BUY_BUTTON_SIZE_MEMBERS(X) X(Big, 0) X(Normal, 1) X(Small, 2)

class BuyButtonView : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(Size, int, BUY_BUTTON_SIZE_MEMBERS)
  static constexpr float FontSizeBig = 0.5f;
  static constexpr float FontSizeNormal = 0.4f;
  static constexpr float FontSizeSmall = 0.3f;

  // Both currency pictures are held here, so a change of currency only reassigns the icon
  // renderer's sprite.
  engine::SpritePtr ombraPSprite;
  engine::SpritePtr magicStoneSprite;
  engine::Ref<engine::SpriteRenderer> bgSpriteRenderer;
  engine::Ref<engine::SpriteRenderer> bgNumSpriteRenderer;
  engine::Ref<engine::SpriteRenderer> iconSpriteRenderer;
  TextPair labelText;
  TextPair priceText;

  void SetLabelText(const std::string& text, Size size);
  void SetLabelTextSize(Size size);
  void SetPriceText(int price);
  void SetPriceTextSize(Size size);
  void ChangeBGColor(engine::Color color);
  void ChangeNumberBGColor(engine::Color color);
  void ChangeIconToOmbraP();
  void ChangeIconToMagicStone();

  // Refers to the member itself, so the text seen through it changes with the next SetLabelText.
  const std::string& LabelText() const { return label_; }
  Size LabelSize() const { return labelSize_; }
  static float FontSize(Size size);

  void Fields(engine::Archive& ar) override;

 private:
  std::string label_;
  std::string price_;
  Size labelSize_ = Size::Normal;
  // Kept apart from the label's size, so resizing one text leaves the other alone.
  Size priceSize_ = Size::Normal;
};

ENGINE_ENUM_TABLE(BuyButtonView::Size, BUY_BUTTON_SIZE_MEMBERS)
