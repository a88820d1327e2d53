/*
 * Copies one shop item into a list row and chooses its animation. SetParams stores the state and
 * colour that Selected and UnSelected later choose by, so a row has to be set up before it is
 * selected. The background colour doubles as the currency mark: one palette colour gives the plain
 * animations, another colour the green ones.
 */
#include "room/shop/ShopListItemView.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "room/shop/ShopUIView.h"

namespace {
void Show(engine::SpriteRenderer* sprite, bool shown) {
  if (sprite) sprite->gameObject()->SetActive(shown);
}
}  // namespace

void ShopListItemView::Setup(const engine::ListItemData& data, int dataIndex) {
  ListItemView::Setup(data, dataIndex);
  // The cast is unchecked, so the list may hold only ShopItemData, which is what
  // ShopListView::SetItemList creates.
  SetParams(static_cast<const ShopItemData&>(data));
}

void ShopListItemView::SetParams(const ShopItemData& data) {
  index = data.index;
  shopId = data.shopId;
  State = data.state;
  bgColor = data.bgColor;
  nameText.Set(data.itemName);
  if (auto* icon = itemIconView.get()) icon->SetIcon(data.itemId, static_cast<int>(data.itemCategory));
  if (auto* rank = rankView.get()) rank->SetRank(data.rank);
  // Each mark is set both ways, so a view given new data drops the marks of its former item.
  Show(newIconSprite.get(), data.isNew);
  Show(lockSprite.get(), data.state == ShopItemData::State::Lock);
  Show(soldOutIconSprite.get(), data.isPurchased);
  if (auto* bg = bgSprite.get()) bg->color = bgColor;
  // Comes after the fields are stored, because both helpers read the members, not `data`.
  Play(Unselectable() ? AnimationName::Unselectable
                      : (SoftCurrencyColour() ? AnimationName::Deselected : AnimationName::Deselected_Green));
}

bool ShopListItemView::Unselectable() const {
  return State == ShopItemData::State::Lock || State == ShopItemData::State::Purchased;
}

bool ShopListItemView::SoftCurrencyColour() const { return bgColor == ShopUIView::ColorShopOmbrapo; }

void ShopListItemView::Selected(bool hideNewIcon) {
  // Hides the mark in this view only; the item's isNew is unchanged, so another SetParams with it
  // shows the mark again.
  if (hideNewIcon) Show(newIconSprite.get(), false);
  // Locked and purchased rows can still be highlighted, in gray whatever their currency.
  if (Unselectable()) Play(AnimationName::Selected_Gray);
  else Play(SoftCurrencyColour() ? AnimationName::Selected : AnimationName::Selected_Green);
}

void ShopListItemView::UnSelected() {
  if (Unselectable()) Play(AnimationName::Unselectable);
  else Play(SoftCurrencyColour() ? AnimationName::Deselected : AnimationName::Deselected_Green);
}

void ShopListItemView::Play(AnimationName name) {
  last_ = name;
  // The enumerator's name is the clip's name, so renaming one changes which clip is requested.
  if (auto* player = animationPlayer.get()) player->Play(std::string(engine::EnumName(name)));
}

void ShopListItemView::Fields(engine::Archive& ar) {
  ar("animationPlayer", animationPlayer);
  ar("bgSprite", bgSprite);
  nameText.Fields(ar, "nameText");
  ar("itemIconView", itemIconView);
  ar("rankView", rankView);
  ar("newIconSprite", newIconSprite);
  ar("lockSprite", lockSprite);
  ar("soldOutIconSprite", soldOutIconSprite);
}

ENGINE_REGISTER_COMPONENT(ShopListItemView)
