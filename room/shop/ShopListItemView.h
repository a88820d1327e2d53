#pragma once
// One row of the shop's list: name, icon, rank, the new, lock and sold-out marks, and the
// row's selection look by its state and currency colour.
#include "engine/Archive.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ListView.h"
#include "race/hud/RankIconView.h"
#include "room/broomview/ItemIconView.h"
#include "room/broomview/TextPair.h"
#include "room/shop/ShopItemData.h"

#define SHOP_LIST_ITEM_ANIMATION_MEMBERS(X) \
  X(Selected, 0) X(Deselected, 1) X(Selected_Green, 2) X(Deselected_Green, 3) X(Selected_Gray, 4) X(Unselectable, 5)

class ShopListItemView : public engine::ListItemView {
 public:
  ENGINE_ENUM_IN_CLASS(AnimationName, int, SHOP_LIST_ITEM_ANIMATION_MEMBERS)

  int index = 0;
  int shopId = 0;
  engine::Color bgColor;
  ShopItemData::State State = ShopItemData::State::Hidden;

  engine::Ref<engine::AnimationPlayer> animationPlayer;
  engine::Ref<engine::SpriteRenderer> bgSprite;
  TextPair nameText;
  engine::Ref<ItemIconView> itemIconView;
  engine::Ref<RankIconView> rankView;
  engine::Ref<engine::SpriteRenderer> newIconSprite;
  engine::Ref<engine::SpriteRenderer> lockSprite;
  engine::Ref<engine::SpriteRenderer> soldOutIconSprite;

  void Setup(const engine::ListItemData& data, int dataIndex) override;
  void SetParams(const ShopItemData& data);
  void Selected(bool hideNewIcon);
  void UnSelected();

  // The look last played (tests and the driver).
  AnimationName LastAnimation() const { return last_; }

  void Fields(engine::Archive& ar) override;

 private:
  void Play(AnimationName name);
  bool Unselectable() const;
  bool SoftCurrencyColour() const;
  AnimationName last_ = AnimationName::Deselected;
};

ENGINE_ENUM_TABLE(ShopListItemView::AnimationName, SHOP_LIST_ITEM_ANIMATION_MEMBERS)
