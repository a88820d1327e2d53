/*
 * Passes shop state on to the views of the board and keeps the preview model of the selected item.
 * SetItemList() colours the detail panel and buy button for the tab and hands over the items;
 * SetItemDetail() then fills the panel and swaps the model through MakePreview() and
 * ReplaceItemPreview(). Update() turns the shopkeeper on its own, apart from those calls. Each
 * reference is checked before use, so a board with a view left unassigned skips that part and
 * still updates the rest.
 */
#include "room/shop/ShopUIView.h"

#include <cmath>

#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "room/shop/ShopListItemView.h"

using Category = ShopData::ShopCategory;

void ShopUIView::Start() {}

void ShopUIView::Update() { FaceCamera(tradlo.get()); }

// Takes the direction from t to the main camera and drops its height. With t at the origin and the
// camera at (3, 1.6, 4), the direction becomes (3, 0, 4).
void ShopUIView::FaceCamera(engine::Transform* t) {
  engine::Camera* camera = engine::Camera::main();
  if (!t || !camera) return;
  // Turns about the vertical axis only, so the shopkeeper stays upright.
  engine::Vector3 to = camera->transform()->position() - t->position();
  to.y = 0;
  // With the camera straight above or below, no horizontal direction is left to look along, so the
  // last rotation stays. The limit is on the squared length, so it stands for a distance of
  // 0.0001.
  if (to.x * to.x + to.z * to.z < 1e-8f) return;
  t->SetRotation(engine::Quaternion::LookRotation(to));
}

// Tabs other than MagicStone share the Ombrapo colours and icon. Both branches set the icon, since
// the same button serves the tabs in turn and would otherwise keep the icon of the last one.
void ShopUIView::SetItemList(Category tab, std::vector<ShopItemData> list) {
  const bool stones = tab == Category::MagicStone;
  if (auto* detail = itemDetailView.get()) detail->ChangeBGColor(stones ? ColorShopMagicStone : ColorShopOmbrapo);
  if (auto* buy = buyButtonView.get()) {
    buy->ChangeBGColor(stones ? ColorShopMagicStone : ColorShopOmbrapo);
    buy->ChangeNumberBGColor(stones ? ColorShopMagicStoneBuy : ColorShopOmbrapoBuy);
    if (stones) buy->ChangeIconToMagicStone();
    else buy->ChangeIconToOmbraP();
  }
  // The list is moved from here, so nothing after this line may read it.
  if (auto* l = shopListView.get()) l->SetItemList(tab, std::move(list));
}

void ShopUIView::SetActiveNewIcon(Category tab, bool active) {
  // A category without a mark keeps -1 and is turned away by the range check below, as is a mark
  // missing from a short newIconSprites.
  int i = -1;
  if (tab == Category::Broom) i = 0;
  else if (tab == Category::Mod) i = 1;
  else if (tab == Category::MagicStone) i = 2;
  if (i < 0 || i >= static_cast<int>(newIconSprites.size())) return;
  if (auto* mark = newIconSprites[static_cast<size_t>(i)].get()) mark->SetActive(active);
}

TutorialFocus* ShopUIView::Focus(int i) const {
  // Null stands for both an index out of range and an empty slot, so callers need one test.
  return i >= 0 && i < static_cast<int>(tutorialFocuses.size()) ? tutorialFocuses[static_cast<size_t>(i)].get() : nullptr;
}

void ShopUIView::ShowFocus(int i) {
  if (TutorialFocus* f = Focus(i)) {
    // ResetView() leaves the focus objects inactive, so the object is switched on before its state
    // changes to Open.
    f->gameObject()->SetActive(true);
    f->ChangeState(TutorialFocus::State::Open);
  }
}

void ShopUIView::CloseFocus(int i) {
  // The object is left active here; ResetView() is what hides it.
  if (TutorialFocus* f = Focus(i)) f->ChangeState(TutorialFocus::State::Close);
}

void ShopUIView::SetArrowIconActive(bool active) {
  if (auto* arrow = shopListArrowIcon.get()) arrow->SetActive(active);
}

void ShopUIView::ResetView() {
  for (auto& f : tutorialFocuses)
    if (f) f->gameObject()->SetActive(false);
  for (auto& mark : newIconSprites)
    if (mark) mark->SetActive(false);
}

// Returns null when the model, its prefab or the parent is missing. The local position, scale and
// rotation are set after parenting, so they are relative to itemPreviewPosition and replace what
// the prefab had.
engine::GameObject* ShopUIView::MakePreview(const engine::PrefabRef* model, float scale, bool turn) {
  engine::Transform* parent = itemPreviewPosition.get();
  const engine::Prefab* prefab = model ? model->get() : nullptr;
  if (!parent || !prefab) return nullptr;
  engine::GameObject* go = engine::Instantiate(*prefab, parent);
  go->transform()->SetLocalPosition({0, 0, 0});
  go->transform()->SetLocalScale({scale, scale, scale});
  // turn gives half a circle about the vertical axis; brooms ask for it and mods do not.
  go->transform()->SetLocalRotation(turn ? engine::Quaternion::Euler(0, 180, 0) : engine::Quaternion::identity());
  return go;
}

void ShopUIView::SetItemDetail(const BroomStatus& broom) {
  if (auto* detail = itemDetailView.get()) detail->SetParam(broom);
  const auto* helper = broomInstantiateHelper.get();
  // The ID is text and atoi makes it the lookup number: "12" gives 12, and text that does not
  // start with a number gives 0. A null result still goes to ReplaceItemPreview(), so the model of
  // the item selected before does not stay beside the new text.
  ReplaceItemPreview(MakePreview(helper ? helper->GetBroomTemplate(std::atoi(broom.ID.c_str())) : nullptr,
                                 BroomPreviewScale, true));
}

void ShopUIView::SetItemDetail(const AccessoryStatus& accessory) {
  if (auto* detail = itemDetailView.get()) detail->SetParam(accessory);
  const auto* helper = modInstantiateHelper.get();
  ReplaceItemPreview(MakePreview(helper ? helper->GetModTemplate(std::atoi(accessory.ID.c_str())) : nullptr,
                                 ModPreviewScale, false));
}

// Takes over the given object: the next call destroys it. Null just clears the preview. The object
// must not be the one already held, as that one is destroyed first.
void ShopUIView::ReplaceItemPreview(engine::GameObject* preview) {
  if (engine::GameObject* old = itemPreview.get()) engine::Object::Destroy(old);
  itemPreview = engine::Ref<engine::GameObject>(preview);
}

void ShopUIView::PlayAnimation(ShopAnimationName name) {
  // The enum member's own name is the animation's name, so ShelfOpen plays "ShelfOpen". Renaming a
  // member therefore needs the same change in the animation data.
  if (auto* player = animationPlayer.get()) player->Play(std::string(engine::EnumName(name)));
}

void ShopUIView::SetBuyButtonLabel(const std::string& text, BuyButtonView::Size size) {
  if (auto* buy = buyButtonView.get()) buy->SetLabelText(text, size);
}

void ShopUIView::SetBuyButtonPrice(int price) {
  if (auto* buy = buyButtonView.get()) buy->SetPriceText(price);
}

void ShopUIView::SetBuyButtonLabelSize(BuyButtonView::Size size) {
  if (auto* buy = buyButtonView.get()) buy->SetLabelTextSize(size);
}

ShopListItemView* ShopUIView::GetShopListItemView(int index) const {
  const ShopListView* l = shopListView.get();
  // Null means there is no list view; otherwise the answer for an index is left to the list.
  return l ? l->GetItemView(index) : nullptr;
}

ShopListItemView* ShopUIView::GetShopListFirstItemView() const { return GetShopListItemView(0); }

// itemPreview is left out because it is made at run time by SetItemDetail().
void ShopUIView::Fields(engine::Archive& ar) {
  ar("broomInstantiateHelper", broomInstantiateHelper);
  ar("modInstantiateHelper", modInstantiateHelper);
  ar("tradlo", tradlo);
  ar("itemPreviewPosition", itemPreviewPosition);
  ar("itemDetailView", itemDetailView);
  ar("shopListView", shopListView);
  ar("buyButtonView", buyButtonView);
  ar("shopListArrowIcon", shopListArrowIcon);
  ar("newIconSprites", newIconSprites);
  ar("tutorialFocuses", tutorialFocuses);
  ar("animationPlayer", animationPlayer);
}

ENGINE_REGISTER_COMPONENT(ShopUIView)
