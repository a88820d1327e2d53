// Steps of the shop board: change the tab, buy a broom or an accessory (find its row, flick
// the list until it shows, select it, press buy twice, answer the result's dialog), and go on
// to the broom customisation.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/vr/VRRuntime.h"
#include "room/customize/BroomCustomizationUIController.h"
#include "room/myroom/MyRoomSceneManager.h"
#include "room/shop/ShopListItemView.h"
#include "room/shop/ShopUIController.h"

namespace driver {
namespace {

using Category = ShopData::ShopCategory;
constexpr float kShopSeconds = 60.0f;
constexpr float kStepSeconds = 10.0f;

ShopUIController* OpenShop() {
  auto* shop = engine::FindObjectOfType<ShopUIController>();
  return shop && shop->IsOpen.Value() && !shop->IsAnimationPlaying() ? shop : nullptr;
}

bool RoomDialogPlaying() {
  auto* room = engine::FindObjectOfType<MyRoomSceneManager>();
  return room && room->DialogPlaying();
}

const char* TabObject(Category tab) {
  switch (tab) {
    case Category::Mod: return "Tabs/TabMod";
    case Category::MagicStone: return "Tabs/TabMagicStone";
    default: return "Tabs/TabBroom";
  }
}

const char* TabWord(Category tab) {
  switch (tab) {
    case Category::Mod: return "accessory";
    case Category::MagicStone: return "stones";
    default: return "broom";
  }
}

// Shows a tab with its first row selected (pressing it unless it shows already).
class TabStep : public Step {
 public:
  explicit TabStep(Category tab, bool always = true) : tab_(tab), always_(always), press_(Target::AtPath(TabObject(tab))) {}
  Status Tick(PlanContext& context) override {
    ShopUIController* shop = OpenShop();
    if (!pressed_) {
      if (!shop || RoomDialogPlaying()) return context.WaitUntil(false, kShopSeconds, "the shop board");
      if (!always_ && shop->currentTab == tab_ && shop->SelectedItem()) return Status::Done;
      const Status s = context.Run(press_);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    // The tab changes a frame after the press and selects its first row a frame later.
    const bool shown = shop && shop->currentTab == tab_ && ++framesShown_ > 2;
    return shown_.Tick(context, shown);
  }
  std::string Report() const override { return std::string("shop tab ") + TabWord(tab_); }

 private:
  Category tab_;
  bool always_;
  Press press_;
  bool pressed_ = false;
  int framesShown_ = 0;
  Wait shown_{"the tab's list", kStepSeconds};
};

// Buys the row that sells broom or accessory `itemId` with soft currency, as a person does.
class BuyStep : public Step {
 public:
  BuyStep(Category tab, int itemId) : tab_(tab), itemId_(itemId), tabStep_(tab, false) {}

  Status Tick(PlanContext& context) override {
    if (!tabDone_) {
      const Status s = tabStep_.Tick(context);
      if (s != Status::Done) return s;
      tabDone_ = true;
    }
    ShopUIController* shop = engine::FindObjectOfType<ShopUIController>();
    if (!shop || !shop->view || !shop->view->shopListView) return context.Fail("the shop board is gone");
    ShopListView* list = shop->view->shopListView.get();
    if (index_ < 0) {
      index_ = RowIndex(*list);
      if (index_ < 0) return context.Fail("no row of the " + std::string(TabWord(tab_)) + " tab sells " + Item());
    }
    if (!selected_) return Select(context, *shop, *list);
    if (presses_ < 2) return PressBuy(context, *shop);
    if (!result_) {
      if (!RoomDialogPlaying()) return context.WaitUntil(false, kStepSeconds, "the purchase's dialog");
      result_ = true;
      const auto* row = static_cast<const ShopItemData*>(list->Data()[static_cast<size_t>(index_)].get());
      const std::string* line = context.HeardSinceStep("購入完了 shopCategory:" +
                                                       std::string(engine::EnumName(row->itemCategory)) +
                                                       ", id:" + std::to_string(itemId_) + ",");
      bought_ = line != nullptr;
      if (line) {
        points_ = PriceIn(*line, "priceOmbraPo:");
        stones_ = PriceIn(*line, "priceMagicStone:");
      }
      StepArgs args(context.Line(), "dialog ok", "dialog ok", "dialog ok", {});
      const StepRegistry::Entry* ok = StepRegistry::Find({"dialog", "ok"});
      dialog_ = ok ? ok->make(args) : nullptr;
      if (!dialog_) return context.Fail("the driver has no dialog step");
    }
    const Status s = dialog_->Tick(context);
    if (s != Status::Done) return s;
    if (!bought_) return context.Fail("the purchase of " + Item() + " failed: " + dialog_->Report());
    return Status::Done;
  }
  // What was paid, as the shop's purchase line gives it.
  std::string Report() const override {
    std::string report = "bought " + Item() + " for " + std::to_string(points_);
    if (stones_ > 0) report += " and " + std::to_string(stones_) + " magic stones";
    return report;
  }

 private:
  std::string Item() const { return std::string(TabWord(tab_)) + " " + std::to_string(itemId_); }

  // The number after `key` in a log line, or 0.
  static long PriceIn(const std::string& line, std::string_view key) {
    const size_t at = line.find(key);
    return at == std::string::npos ? 0 : std::strtol(line.c_str() + at + key.size(), nullptr, 10);
  }

  int RowIndex(const ShopListView& list) const {
    const auto& rows = list.Data();
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto* row = static_cast<const ShopItemData*>(rows[i].get());
      if (row->itemId == itemId_ && ShopData::OnTab(tab_, static_cast<int>(row->itemCategory))) return static_cast<int>(i);
    }
    return -1;
  }

  // Flicks the list until the row shows, then presses it; done once it is the selection.
  Status Select(PlanContext& context, ShopUIController& shop, ShopListView& list) {
    // A press under way lets go of the trigger first, though the row is selected at the pull:
    // a trigger still held makes the buy button's press no press at all.
    if (rowPress_) {
      const Status s = context.Run(*rowPress_);
      if (s == Status::Done) rowPress_.reset();
      return s == Status::Failed ? s : Status::Running;
    }
    if (ShopListItemView* selected = shop.SelectedItem(); selected && selected->index == index_ && !flicking_) {
      if (selected->State != ShopItemData::State::Unlock)
        return context.Fail(Item() + " cannot be bought: its row is " + std::string(engine::EnumName(selected->State)));
      selected_ = true;
      return Status::Running;
    }
    if (flicking_) {
      // The stick is let go a frame after the flick, and the list follows on the next.
      engine::VRRuntime::SetButton(flickDirection_, context.pointer().Hand(), false);
      flicking_ = false;
      return context.WaitUntil(false, kStepSeconds, "the row to show");
    }
    ShopListItemView* row = list.GetItemView(index_);
    if (!row) {
      if (++flicks_ > 40) return context.Fail("flicking the list never shows the row of " + Item());
      flickDirection_ = index_ > shop.selectedListItemIndex ? engine::VRButton::ThumbstickDown : engine::VRButton::ThumbstickUp;
      engine::VRRuntime::SetButton(flickDirection_, context.pointer().Hand(), true);
      flicking_ = true;
      return Status::Running;
    }
    rowPress_ = std::make_unique<Press>(Target::Exactly(row->gameObject(), "the row of " + Item()));
    const Status s = context.Run(*rowPress_);
    if (s == Status::Done) rowPress_.reset();
    return s == Status::Failed ? s : Status::Running;
  }

  // The first press asks for confirmation, the second buys.
  Status PressBuy(PlanContext& context, ShopUIController& shop) {
    if (!buyPress_) {
      if (presses_ == 1 && !shop.IsConfirm()) return context.WaitUntil(false, kStepSeconds, "the buy button to ask");
      buyPress_ = std::make_unique<Press>(Target::AtPath("Board/BuyButton"));
    }
    const Status s = context.Run(*buyPress_);
    if (s != Status::Done) return s;
    buyPress_.reset();
    ++presses_;
    return Status::Running;
  }

  Category tab_;
  int itemId_;
  TabStep tabStep_;
  bool tabDone_ = false;
  int index_ = -1;
  bool selected_ = false;
  bool flicking_ = false;
  engine::VRButton flickDirection_ = engine::VRButton::ThumbstickDown;
  int flicks_ = 0;
  std::unique_ptr<Press> rowPress_;
  std::unique_ptr<Press> buyPress_;
  int presses_ = 0;
  bool result_ = false;
  bool bought_ = false;
  long points_ = 0;
  long stones_ = 0;
  std::unique_ptr<Step> dialog_;
};

// The shop's button to the broom customisation; done once the customisation opens or its
// first-time dialog shows.
class ToCustomisationStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!pressed_) {
      // Once the press has begun it is finished: its pull closes the shop (and may bring the
      // customisation's first-time dialog) before the trigger is let go.
      if (!begun_ && (!OpenShop() || RoomDialogPlaying())) return context.WaitUntil(false, kShopSeconds, "the shop board");
      begun_ = true;
      const Status s = context.Run(press_);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    auto* board = engine::FindObjectOfType<BroomCustomizationUIController>();
    return opened_.Tick(context, (board && board->IsOpen.Value()) || RoomDialogPlaying());
  }
  std::string Report() const override { return "shop to customisation"; }

 private:
  Press press_{Target::AtPath("Board/GoBroomCustomButton")};
  bool begun_ = false;
  bool pressed_ = false;
  Wait opened_{"the broom customisation to open", kStepSeconds};
};

}  // namespace

DRIVER_STEP("shop tab", "shop tab broom|accessory|stones", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto which = args.OneOf(0, {"broom", "accessory", "stones"});
  if (!which) return nullptr;
  const Category tabs[] = {Category::Broom, Category::Mod, Category::MagicStone};
  return std::make_unique<TabStep>(tabs[*which]);
})

// `shop buy stones N` buys the stone-priced row of item N (broom 19 or an accessory).
DRIVER_STEP("shop buy", "shop buy broom|accessory|stones N", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(2, 2)) return nullptr;
  auto which = args.OneOf(0, {"broom", "accessory", "stones"});
  if (!which) return nullptr;
  auto id = *which == 1 ? args.Int(1, 1, 15) : args.Int(1, 1, 19);
  if (!id) return nullptr;
  const Category tabs[] = {Category::Broom, Category::Mod, Category::MagicStone};
  return std::make_unique<BuyStep>(tabs[*which], *id);
})

DRIVER_STEP("shop to customisation", "shop to customisation", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ToCustomisationStep>();
})

}  // namespace driver
