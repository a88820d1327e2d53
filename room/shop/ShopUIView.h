/*
 * Declares a component that shows what it is told and holds no prices, stock or selection of its
 * own. Callers push a tab's list, an item's detail and the button texts in separate calls, and
 * none of these triggers another. The references up to animationPlayer are filled through
 * Fields(), except itemPreview, which changes with the selection.
 */
#pragma once
// The shop board's views: the shopkeeper who turns to the player, the list, the detail panel
// with its turning preview model, the buy button, the tab marks and the guidance focuses.
#include <vector>

#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BroomStatus.h"
#include "core/ui/TutorialFocus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/animation/AnimationPlayer.h"
#include "room/broomview/BroomInstantiateHelper.h"
#include "room/broomview/ModInstantiateHelper.h"
#include "room/shop/BuyButtonView.h"
#include "room/shop/ShopData.h"
#include "room/shop/ShopItemDetailView.h"
#include "room/shop/ShopListView.h"

// A forward declaration is enough, since the class only returns pointers to it.
class ShopListItemView;

// One list feeds both the enum inside the class and the name table at the end of the header, so a
// new animation is added here once. The names matter as well as the numbers, because
// PlayAnimation() passes the name on.
#define SHOP_ANIMATION_NAME_MEMBERS(X)                                                              \
  X(MyRoomContentOpen, 0) X(MyRoomContentClose, 1) X(ShelfOpen, 2) X(ShelfClose, 3) X(ConfirmButtonIn, 4) \
  X(ConfirmButtonOut, 5)

namespace shop_colours {
// Turns 0-255 channels into 0-1 floats with full opacity: 51 becomes 51 / 255 = 0.2. It stands
// outside ShopUIView because a class's constexpr members cannot be initialised by calling a member
// function of the class while it is still incomplete.
constexpr engine::Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
}  // namespace shop_colours

class ShopUIView : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(ShopAnimationName, int, SHOP_ANIMATION_NAME_MEMBERS)
  static constexpr engine::Color ColorShopOmbrapo = shop_colours::Rgb(63, 51, 75);
  static constexpr engine::Color ColorShopMagicStone = shop_colours::Rgb(60, 79, 45);
  // The two Buy colours go behind the number on the buy button, while the two above colour the
  // panel and the button itself.
  static constexpr engine::Color ColorShopOmbrapoBuy = shop_colours::Rgb(93, 76, 111);
  static constexpr engine::Color ColorShopMagicStoneBuy = shop_colours::Rgb(65, 111, 67);
  // Uniform local scales for the preview, one for each kind of item, applied over the scale of the
  // prefab.
  static constexpr float BroomPreviewScale = 0.5f;
  static constexpr float ModPreviewScale = 0.15f;

  engine::Ref<BroomInstantiateHelper> broomInstantiateHelper;
  engine::Ref<ModInstantiateHelper> modInstantiateHelper;
  engine::Ref<engine::Transform> tradlo;
  // Parent of the preview models; without it no preview is made.
  engine::Ref<engine::Transform> itemPreviewPosition;
  // The one preview now on show, or empty. Change it through ReplaceItemPreview(), or the old
  // object stays in the scene.
  engine::Ref<engine::GameObject> itemPreview;
  engine::Ref<ShopItemDetailView> itemDetailView;
  engine::Ref<ShopListView> shopListView;
  engine::Ref<BuyButtonView> buyButtonView;
  engine::Ref<engine::GameObject> shopListArrowIcon;
  // Tab marks in the order Broom, Mod, MagicStone.
  std::vector<engine::Ref<engine::GameObject>> newIconSprites;
  // 0 on the accessory tab, 1 on the buy button, 2 on the confirm button.
  std::vector<engine::Ref<TutorialFocus>> tutorialFocuses;
  engine::Ref<engine::AnimationPlayer> animationPlayer;

  void Start() override;
  void Update() override;

  // The list is taken by value so that it can be moved on to the list view; a caller done with its
  // own copy can move it in.
  void SetItemList(ShopData::ShopCategory tab, std::vector<ShopItemData> list);
  void SetActiveNewIcon(ShopData::ShopCategory tab, bool active);
  void ResetView();
  void SetItemDetail(const BroomStatus& broom);
  void SetItemDetail(const AccessoryStatus& accessory);
  void ReplaceItemPreview(engine::GameObject* preview);
  void PlayAnimation(ShopAnimationName name);
  void SetBuyButtonLabel(const std::string& text, BuyButtonView::Size size);
  void SetBuyButtonPrice(int price);
  void SetBuyButtonLabelSize(BuyButtonView::Size size);
  ShopListItemView* GetShopListItemView(int index) const;
  ShopListItemView* GetShopListFirstItemView() const;

  // Shows focus i (opening it) or closes it.
  void ShowFocus(int i);
  void CloseFocus(int i);
  // Returns null for an index out of range or an unassigned focus.
  TutorialFocus* Focus(int i) const;
  void SetArrowIconActive(bool active);

  void Fields(engine::Archive& ar) override;

 private:
  void FaceCamera(engine::Transform* t);
  // Creates the model without storing it; the caller must hand the result to ReplaceItemPreview().
  engine::GameObject* MakePreview(const engine::PrefabRef* model, float scale, bool turn);
};

ENGINE_ENUM_TABLE(ShopUIView::ShopAnimationName, SHOP_ANIMATION_NAME_MEMBERS)
