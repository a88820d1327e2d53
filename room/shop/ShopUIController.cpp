/*
 * Runs the shop board from opening to closing. SelectedAction resets the selection, fills the
 * first tab and starts the timers, and UnSelectedAction undoes all of it. In between, Update plays
 * queued voices, runs steps put off by NextFrame and turns flicks into row selections. Tab presses
 * rebuild the list from the manager's rows, row presses fill the detail panel and the buy button,
 * and a confirmed buy goes to ShopManager and then rebuilds the current tab. Lists are filled in
 * one frame and their rows selected in the next, so selection code must go through NextFrame.
 */
#include "room/shop/ShopUIController.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/IS_GameInstance_AC_Enum.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/localize/LocalizeManager.h"
#include "core/localize/StringID.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/ReactiveTime.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "room/myroom/MyRoomSceneManager.h"
#include "room/shop/ShopListItemView.h"

using Category = ShopData::ShopCategory;
using RayType = ShopRayTargetObject::Type;
using State = ShopItemData::State;
using Tutorial = SaveDataManager::MyRoomTutorial;
using Clip = MS_OutGame_AC_Enum;

namespace {
constexpr int kMSecShowArrowIcon = 5000;
constexpr int kFocusMod = 0;
constexpr int kFocusBuy = 1;
constexpr int kFocusConfirm = 2;

// Falls back to the enum's name when there is no localisation manager, so a label is still
// readable.
std::string Text(StringID id) {
  const LocalizeManager* texts = GameInstance::LocalizeManager();
  return texts ? texts->GetText(id) : std::string(engine::EnumName(id));
}

void PlayRoomSE(Clip clip) {
  if (AudioManager* am = GameInstance::AudioManager()) am->PlaySE_2D(AudioContainerType::MasterScene, clip, 0.5f);
}

// Must choose the currency by the row's category, as a row carries both prices.
int ShownPrice(const ShopRow& row) {
  return ShopData::PaidInMagicStone(row.shopCategory) ? row.priceMagicStone : row.priceOmbrahavenPoint;
}
}  // namespace

// Init has to run before the board opens, because it fills the row map that OnClickListItem
// searches. Calling it again is harmless, as it returns at once when done.
void ShopUIController::Setup() {
  BaseRoomObject::Setup();
  objectType = MyRoomObjectType::Shop;
  if (!shopManager) shopManager = engine::Ref<ShopManager>(engine::FindObjectOfType<ShopManager>(true));
  if (ShopManager* m = shopManager.get()) m->Init();
  broomSettingStatusManager = GameInstance::BroomSettingStatusManager();
  if (engine::Camera* camera = engine::Camera::main()) mainCamera = engine::Ref<engine::Transform>(camera->transform());
}

// Without a save each step counts as done, so no guidance is shown that could not be recorded as
// seen.
bool ShopUIController::TutorialDone(Tutorial step) const {
  SaveDataManager* save = GameInstance::SaveDataManager();
  return !save || save->IsMyRoomTutorialClear(step);
}

void ShopUIController::ClearTutorial(Tutorial step) {
  if (SaveDataManager* save = GameInstance::SaveDataManager()) save->ClearMyRoomTutorial(step);
}

void ShopUIController::PlayBGM(int clip) {
  if (AudioManager* am = GameInstance::AudioManager()) am->PlayBGM(AudioContainerType::MasterScene, clip, 0.5f, 1.0f);
}

// The id goes into two lists: voiceQueue is emptied as lines play and when the board closes, while
// queuedVoices_ keeps the full record.
void ShopUIController::QueueVoice(int id) {
  voiceQueue.push_back(id);
  queuedVoices_.push_back(id);
}

// Stamps the step with the next frame and the current opening. A step queued in frame 100 runs in
// frame 101, and one that it queues itself runs in frame 102.
void ShopUIController::NextFrame(std::function<void()> action) {
  pending_.push_back({engine::Time::frameCount() + 1, opening_, std::move(action)});
}

void ShopUIController::Update() {
  if (engine::Transform* tradlo = myRoomTradlo.get(); tradlo && mainCamera) {
    engine::Vector3 to = mainCamera->position() - tradlo->position();
    // Dropping the height keeps the figure upright, so it turns about the vertical axis only. A
    // camera straight above or below leaves a vector of almost no length, which gives no direction
    // to look in, and the old rotation stays.
    to.y = 0;
    if (to.x * to.x + to.z * to.z > 1e-8f) tradlo->SetRotation(engine::Quaternion::LookRotation(to));
  }
  PlayQueuedVoice();
  // Steps queued for this frame; those of an opening that has closed are dropped.
  const int frame = engine::Time::frameCount();
  // Due steps are moved out before they run, because a step may call NextFrame, and a push into
  // pending_ during the loop would invalidate its iterator.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame <= frame) {
      if (it->opening == opening_ && IsOpen.Value()) due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) p.action();
  ReadFlicks();
}

// Plays one line at a time. The frame that starts a line returns early, so isPlaying is first
// asked in a later frame; when the line has ended, one frame clears the flag and the next starts
// the following line. The line is taken off the queue even if the audio manager or source is
// missing, so the queue cannot get stuck.
void ShopUIController::PlayQueuedVoice() {
  engine::AudioSource* source = tradloAudioSource.get();
  if (!isVoicePlaying && !voiceQueue.empty()) {
    const int id = voiceQueue.front();
    voiceQueue.pop_front();
    if (AudioManager* am = GameInstance::AudioManager(); am && source) {
      am->PlayVoice_3D(AudioContainerType::MasterScene, id, source, VoiceVolume);
      isVoicePlaying = true;
    }
    return;
  }
  if (isVoicePlaying && (!source || !source->isPlaying())) isVoicePlaying = false;
}

// A flick counts on the frame it begins, not on each frame it is held. Either hand's pad will do.
void ShopUIController::ReadFlicks() {
  InputManager* input = GameInstance::InputManager();
  const bool up = input && (input->dominantThumbPadFlickUp || input->nonDominantThumbPadFlickUp);
  const bool down = input && (input->dominantThumbPadFlickDown || input->nonDominantThumbPadFlickDown);
  const bool upEvent = up && !flickUpBefore_;
  const bool downEvent = down && !flickDownBefore_;
  // Stored before the early returns below, so a flick already held when the board opens or a
  // dialog ends is not taken for a new one.
  flickUpBefore_ = up;
  flickDownBefore_ = down;
  // The map's zoom reads the same flicks: a closed shop must not move.
  if (!IsOpen.Value()) return;
  if (MyRoomSceneManager* room = myRoomSceneManager.get(); room && room->DialogPlaying()) return;
  if (upEvent) MoveSelection(-1);
  if (downEvent) MoveSelection(+1);
}

// Moves the selection by one row and scrolls to keep it away from the window's edge. With 10 rows
// and a window of 7, going down from row 2 to row 3 scrolls to 1, and the scroll stops at 3. Going
// up from row 9, rows 8 and 7 do not scroll, but row 6 moves the window to 2. A list of 7 rows or
// fewer never scrolls.
void ShopUIController::MoveSelection(int step) {
  ShopListView* list = view ? view->shopListView.get() : nullptr;
  const int n = list ? list->Count() : 0;
  if (n == 0) return;
  const int window = ShopListView::MaxCountOfListItem;
  selectedListItemIndex = std::clamp(selectedListItemIndex + step, 0, n - 1);
  if (n > window) {
    const bool scrolls = step < 0 ? selectedListItemIndex < n - 3 : selectedListItemIndex >= 3;
    if (scrolls) {
      listScrollIndex = std::clamp(listScrollIndex + step, 0, n - window);
      list->ScrollTo(listScrollIndex);
    }
  }
  const int index = selectedListItemIndex;
  // The row's view is looked up when the step runs, after the scroll, and not now. At either end
  // the clamp keeps the index, so the same row is pressed again.
  NextFrame([this, index] {
    if (view) OnClickListItem(view->GetShopListItemView(index), true);
  });
}

// Hides the arrow until the selection has rested for kMSecShowArrowIcon; another selection in the
// meantime starts the wait over.
void ShopUIController::RestartArrowTimer() {
  if (view) view->SetArrowIconActive(false);
  showArrowIconTimerDisposable.Dispose();
  showArrowIconTimerDisposable = engine::Observable::Timer(
      kMSecShowArrowIcon,
      [this] {
        if (view) view->SetArrowIconActive(true);
      },
      this);
}

void ShopUIController::SelectedAction() {
  BaseRoomObject::SelectedAction();
  // Must come before the first NextFrame below, which stamps its step with this number; a step
  // with the old number would be dropped.
  ++opening_;
  alreadyPlayedBroomTabVoice = alreadyPlayedModTabVoice = alreadyPlayedOmbraTicketTabVoice = false;
  currentTab = Category::Broom;
  selectedListItemIndex = 0;
  listScrollIndex = 0;
  if (view) {
    if (ShopListView* list = view->shopListView.get()) list->ScrollTo(0);
    view->SetItemList(currentTab, CreateListItemViewParams(currentTab));
  }
  focusTimer_.Dispose();
  focusTimer_ = engine::Observable::Timer(
      MSecShowFocus,
      [this] {
        if (!TutorialDone(Tutorial::FocusShopCategoryMod) && view) view->ShowFocus(kFocusMod);
      },
      this);
  // OnClickListItem hides the arrow through RestartArrowTimer, so it is shown after that call, and
  // the board opens with the arrow visible.
  NextFrame([this] {
    if (!view) return;
    OnClickListItem(view->GetShopListFirstItemView(), false);
    view->SetArrowIconActive(true);
  });
  // Taken once at opening and copied into the greeting timer, so the spoken lines match the icons
  // even if a tab is visited before the greeting.
  std::vector<Category> newTabs;
  if (ShopManager* m = shopManager.get()) newTabs = m->GetNewProductShopCategories();
  if (view)
    for (Category tab : newTabs) view->SetActiveNewIcon(tab, true);
  greetingTimer_.Dispose();
  greetingTimer_ = engine::Observable::Timer(
      MSecOpenMenuVoiceDelay,
      [this, newTabs] {
        // The very first opening has a greeting of its own, and the return leaves out the usual
        // lines. Later, with new goods on Broom and Mod, four lines are queued: the opening, the
        // broom list, the mod list and the closing guide.
        if (!TutorialDone(Tutorial::VoiceShopFirstOpen)) {
          QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_FirstOpen_Tradlo));
          ClearTutorial(Tutorial::VoiceShopFirstOpen);
          return;
        }
        QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_OpenOmbraNet_Tradlo));
        if (newTabs.empty()) return;
        for (Category tab : newTabs) {
          if (tab == Category::Broom) QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_ProductListBroom_Tradlo));
          if (tab == Category::Mod) QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_ProductListMod_Tradlo));
          if (tab == Category::MagicStone) QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_ProductListTicket_Tradlo));
        }
        QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_GuideNewProduct_Tradlo));
      },
      this);
  PlayBGM(static_cast<int>(Clip::BGM_Room_Shop));
}

// The old row is unselected at once, while its view still shows it; the rest waits a frame and is
// dropped if the board closes first. With selectFirst false the selection stays where it was, as
// far as the new list allows.
void ShopUIController::OnClickTabButton(RayType type, bool playSound, bool selectFirst) {
  if (ShopListItemView* selected = SelectedItem()) selected->UnSelected();
  NextFrame([this, type, playSound, selectFirst] {
    // Broom is the starting value, so TabBroom and any type that is not a tab end up there.
    currentTab = Category::Broom;
    switch (type) {
      case RayType::TabBroom:
        if (!alreadyPlayedBroomTabVoice && playSound) {
          QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_FirstOpenBroom_Tradlo));
          alreadyPlayedBroomTabVoice = true;
        }
        break;
      case RayType::TabMod:
        currentTab = Category::Mod;
        // The first visit to this tab passes the guidance on: the focus on the tab closes and the
        // one on the buy button opens, unless that step is done too.
        if (!TutorialDone(Tutorial::FocusShopCategoryMod)) {
          if (view) view->CloseFocus(kFocusMod);
          ClearTutorial(Tutorial::FocusShopCategoryMod);
          if (!TutorialDone(Tutorial::FocusShopBuyButton) && view) view->ShowFocus(kFocusBuy);
        }
        if (!alreadyPlayedModTabVoice && playSound) {
          QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_FirstOpenMod_Tradlo));
          alreadyPlayedModTabVoice = true;
        }
        break;
      case RayType::TabAvatar: currentTab = Category::Avatar; break;
      case RayType::TabMagicStone:
        currentTab = Category::MagicStone;
        if (!alreadyPlayedOmbraTicketTabVoice && playSound) {
          QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_FirstOpenTicketExchange_Tradlo));
          alreadyPlayedOmbraTicketTabVoice = true;
        }
        break;
      default: break;
    }
    if (view) view->SetActiveNewIcon(currentTab, false);
    if (!TutorialDone(Tutorial::VoiceShopFirstGuide)) {
      QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_FirstGuide_Tradlo));
      ClearTutorial(Tutorial::VoiceShopFirstGuide);
    }
    std::vector<ShopItemData> list = CreateListItemViewParams(currentTab);
    const int n = static_cast<int>(list.size());
    // The old tab's row must not stay selected: a new tab starts its own selection, and an
    // empty one has none.
    if (selectFirst || n == 0) {
      selectedListItemIndex = 0;
      listScrollIndex = 0;
    } else {
      // If row 9 was selected at scroll 3 and the new list has 8 rows, the selection becomes 7 and
      // the scroll 1. The inner max keeps the upper bound at 0 for lists shorter than the window,
      // since std::clamp needs its bounds in order.
      selectedListItemIndex = std::min(selectedListItemIndex, n - 1);
      listScrollIndex = std::clamp(listScrollIndex, 0, std::max(0, n - ShopListView::MaxCountOfListItem));
    }
    // The row views are about to be refilled, so the reference to the old selection is dropped
    // first.
    selectedListItemView = {};
    if (view) {
      if (ShopListView* l = view->shopListView.get()) l->ScrollTo(listScrollIndex);
      view->SetItemList(currentTab, std::move(list));
    }
    if (isConfirm_) SetConfirm(false);
    if (n == 0) return;
    const int index = selectFirst ? 0 : selectedListItemIndex;
    // One more frame passes between filling the list and selecting in it. A tab press in frame 100
    // thus fills the list in 101 and selects the row in 102.
    NextFrame([this, index] {
      if (view) OnClickListItem(view->GetShopListItemView(index), false);
    });
  });
  if (playSound) PlayRoomSE(Clip::SE_Room_UIpop);
}

// Makes the row the selection and shows its label, price and details. A null item, such as a
// failed view lookup, is ignored.
void ShopUIController::OnClickListItem(ShopListItemView* item, bool playSound) {
  if (!item) return;
  // Ends a pending confirmation, so that a second press cannot buy a row other than the one asked
  // about. It comes before the switch below because SetConfirm writes the plain buy label, which a
  // purchased or locked row has to replace.
  if (isConfirm_) SetConfirm(false);
  if (ShopListItemView* previous = SelectedItem(); previous && previous != item) previous->UnSelected();
  item->Selected(playSound);
  selectedListItemView = engine::Ref<ShopListItemView>(item);
  selectedListItemIndex = item->index;
  RestartArrowTimer();
  ShopManager* m = shopManager.get();
  // The two branches differ in value category, so the result is a temporary copy of the map; the
  // reference keeps it alive to the end of the function, and row stays valid. Without a manager
  // the map is empty and the function returns below.
  const auto& dict = m ? m->ShopRowDict() : std::map<int, ShopRow>{};
  auto it = dict.find(item->shopId);
  if (it == dict.end()) return;
  const ShopRow& row = it->second;
  if (view) {
    switch (item->State) {
      case State::Purchased: view->SetBuyButtonLabel(Text(StringID::MENU_SHOP_PURCHASED), BuyButtonView::Size::Normal); break;
      case State::Lock:
        view->SetBuyButtonLabel(engine::Format(Text(StringID::MENU_SHOP_OPEN_AT_STAGE), row.unlockStageId),
                                BuyButtonView::Size::Small);
        break;
      default: view->SetBuyButtonLabel(Text(StringID::MENU_SHOP_BUY), BuyButtonView::Size::Normal); break;
    }
    view->SetBuyButtonPrice(ShownPrice(row));
    const auto category = static_cast<Category>(row.shopCategory);
    if (broomSettingStatusManager) {
      if (category == Category::Broom || category == Category::Broom_MagicStone) {
        // The status maps are looked up by an 8-bit id, so itemId has to lie within 0 to 255. A
        // missing or null entry leaves the detail panel unchanged.
        auto b = broomSettingStatusManager->broomStatusDict.find(static_cast<std::uint8_t>(row.itemId));
        if (b != broomSettingStatusManager->broomStatusDict.end() && b->second) view->SetItemDetail(*b->second);
      } else if (category == Category::Mod || category == Category::Mod_MagicStone) {
        auto a = broomSettingStatusManager->accessoryStatusDict.find(static_cast<std::uint8_t>(row.itemId));
        if (a != broomSettingStatusManager->accessoryStatusDict.end() && a->second) view->SetItemDetail(*a->second);
      }
    }
  }
  if (playSound) PlayRoomSE(Clip::SE_Room_UIpop);
}

// Switches the buy button between asking and plain. The flag is set even without a view, so the
// two-press rule does not depend on what is on screen.
void ShopUIController::SetConfirm(bool confirm) {
  if (view) {
    if (confirm) {
      view->PlayAnimation(ShopUIView::ShopAnimationName::ConfirmButtonIn);
      if (!TutorialDone(Tutorial::FocusShopConfirmButton)) view->ShowFocus(kFocusConfirm);
    } else {
      view->PlayAnimation(ShopUIView::ShopAnimationName::ConfirmButtonOut);
      view->CloseFocus(kFocusConfirm);
    }
    view->SetBuyButtonLabel(Text(confirm ? StringID::MENU_LABEL_OK_CAPS : StringID::MENU_SHOP_BUY),
                            BuyButtonView::Size::Normal);
  }
  isConfirm_ = confirm;
}

// Feedback for a refused press: a sound and a light pulse on the dominant hand.
void ShopUIController::Refuse() {
  if (AudioManager* am = GameInstance::AudioManager())
    am->PlaySE_2D(AudioContainerType::GameInstance, IS_GameInstance_AC_Enum::SE_Room_Cancel2, 0.5f);
  if (InputManager* input = GameInstance::InputManager())
    input->ControllerHapticOneShot(BaseInputGetter::HapticHand::Dominant, BaseInputGetter::ShotHapticPreset::Low, 0.05f);
}

// The first press asks for confirmation and the second buys. A locked or purchased row is refused
// before either, and no selection means no reaction.
void ShopUIController::OnClickBuyButton() {
  ShopListItemView* item = SelectedItem();
  if (!item) return;
  if (item->State == State::Lock || item->State == State::Purchased) {
    Refuse();
    return;
  }
  if (!isConfirm_) {
    if (!TutorialDone(Tutorial::FocusShopBuyButton) && view) {
      // The step is cleared only when its focus is really showing. A press made before the
      // guidance has reached the button therefore leaves it for later.
      if (TutorialFocus* f = view->Focus(kFocusBuy); f && f->gameObject()->activeSelf()) {
        view->CloseFocus(kFocusBuy);
        ClearTutorial(Tutorial::FocusShopBuyButton);
      }
    }
    QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_PurchaseConfirmation_Tradlo));
    SetConfirm(true);
    return;
  }
  ShopManager* m = shopManager.get();
  // The tab decides the currency, not the row; ShopManager answers BadRequest if the row's
  // category does not match it.
  const bool stones = currentTab == Category::MagicStone;
  const int result = !m ? ShopManager::BadRequest
                        : (stones ? m->PurchaseByMagicStone(item->shopId) : m->PurchaseByOmbrahavenPoint(item->shopId));
  StringID text = StringID::ERROR_SHOP_PURCHASE_FAILURE;
  if (result == ShopManager::OK) {
    text = StringID::MENU_MYROOM_SHOP_PURCHASE_SUCCESS;
    QueueVoice(static_cast<int>(Clip::VOD_OmbraNet_PurchaseSuccess_Tradlo));
    PlayRoomSE(Clip::SE_Room_OK2);
    // Only queues the rebuild. SetConfirm below puts the buy label back in this frame, and the row
    // is selected again two frames later, which then shows it as purchased.
    RefreshListView();
  } else if (result == ShopManager::Shortage) {
    text = StringID::ERROR_SHOP_PURCHASE_FAILURE_SHORTAGE_POINTS;
    QueueVoice(static_cast<int>(stones ? Clip::VOD_OmbraNet_PurchaseFailedTicket_Tradlo
                                       : Clip::VOD_OmbraNet_PurchaseFailedPoints_Tradlo));
    Refuse();
  } else if (result == ShopManager::AlreadyHave) {
    text = StringID::ERROR_SHOP_PURCHASE_FAILURE_ALREADY_HAVE;
    Refuse();
  } else {
    Refuse();
  }
  // The dialog opens for success and failure alike, and ReadFlicks ignores flicks while it plays.
  if (MyRoomSceneManager* room = myRoomSceneManager.get()) room->OpenDialog(Text(text), false, nullptr);
  if (!TutorialDone(Tutorial::FocusShopConfirmButton)) ClearTutorial(Tutorial::FocusShopConfirmButton);
  SetConfirm(false);
}

// Goes through the tab press to rebuild the list, but silently and with the selection kept, so the
// player stays on the row just bought.
void ShopUIController::RefreshListView() {
  RayType type = RayType::TabBroom;
  switch (currentTab) {
    case Category::Mod: type = RayType::TabMod; break;
    case Category::Avatar: type = RayType::TabAvatar; break;
    case Category::MagicStone: type = RayType::TabMagicStone; break;
    default: break;
  }
  OnClickTabButton(type, false, false);
}

// Builds the rows of one tab in worksheet order. The result is empty without the manager, its rows
// or a save, since neither ownership nor stage progress could be told.
std::vector<ShopItemData> ShopUIController::CreateListItemViewParams(Category tab) {
  std::vector<ShopItemData> list;
  ShopManager* m = shopManager.get();
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!m || !m->shopData || !save) return list;
  const int last = save->GetShopLastOpenedClearStageNum();
  const int max = save->MaxClearStageNumber();
  for (const ShopRow& row : m->shopData->shopRows) {
    if (!ShopData::OnTab(tab, row.shopCategory)) continue;
    ShopItemData item;
    item.shopId = row.shopId;
    item.itemId = row.itemId;
    item.itemCategory = static_cast<Category>(row.shopCategory);
    item.bgColor = ShopUIView::ColorShopOmbrapo;
    item.isNew = ShopItemData::IsNew(row, last, max);
    const auto category = item.itemCategory;
    const auto id = static_cast<std::uint8_t>(row.itemId);
    if (category == Category::Broom || category == Category::Broom_MagicStone) {
      // Stays null when the broom is unknown; the row then shows its item id as the name and rank
      // 0 instead of being left out.
      const BroomStatus* b = nullptr;
      if (broomSettingStatusManager)
        if (auto it = broomSettingStatusManager->broomStatusDict.find(id); it != broomSettingStatusManager->broomStatusDict.end())
          b = it->second;
      item.itemName = b ? LocalisedText(b->displayName) : std::to_string(row.itemId);
      item.rank = b ? b->rank : 0;
      item.isPurchased = save->HasBroom(row.itemId);
    } else if (category == Category::Mod || category == Category::Mod_MagicStone) {
      const AccessoryStatus* a = nullptr;
      if (broomSettingStatusManager)
        if (auto it = broomSettingStatusManager->accessoryStatusDict.find(id);
            it != broomSettingStatusManager->accessoryStatusDict.end())
          a = it->second;
      item.itemName = a ? LocalisedText(a->displayName) : std::to_string(row.itemId);
      item.rank = a ? a->rank : 0;
      item.isPurchased = save->HasAccessory(row.itemId);
    } else {
      item.itemName = std::to_string(row.itemId);
    }
    if (ShopData::PaidInMagicStone(row.shopCategory)) item.bgColor = ShopUIView::ColorShopMagicStone;
    // Needs isPurchased, so it comes after the category branches that set it.
    item.state = ShopItemData::StateOf(row, max, item.isPurchased);
    // Hidden rows are skipped before the index is given, so indices match positions in the list.
    // If the second of three rows is hidden, the others get 0 and 1, which is what the selection
    // and scroll arithmetic count on.
    if (item.state == State::Hidden) continue;
    item.index = static_cast<int>(list.size());
    list.push_back(std::move(item));
  }
  return list;
}

// The timers and pending steps capture this controller, so they have to end both when the board
// closes and when the object is destroyed.
void ShopUIController::CancelOpeningTimers() {
  focusTimer_.Dispose();
  greetingTimer_.Dispose();
  showArrowIconTimerDisposable.Dispose();
  pending_.clear();
}

// Returns the board to its closed state. Timers go first so that none can queue a voice or show a
// focus afterwards, and the selected row is told before its reference is cleared.
void ShopUIController::UnSelectedAction() {
  BaseRoomObject::UnSelectedAction();
  CancelOpeningTimers();
  if (view) {
    view->ResetView();
    view->SetArrowIconActive(false);
  }
  if (ShopListItemView* selected = SelectedItem()) selected->UnSelected();
  selectedListItemView = {};
  selectedListItemIndex = 0;
  listScrollIndex = 0;
  isConfirm_ = false;
  // Emptying the queue, stopping the source and clearing the flag belong together: a line left in
  // the queue would still play, as Update does not check whether the board is open before playing
  // voices.
  voiceQueue.clear();
  if (engine::AudioSource* source = tradloAudioSource.get()) source->Stop();
  isVoicePlaying = false;
  // Stored on closing rather than opening, so goods count as new for the whole visit. From then on
  // last equals max, and no tab is marked until a higher stage is cleared.
  if (SaveDataManager* save = GameInstance::SaveDataManager())
    save->SetShopLastOpenedClearStageNum(save->MaxClearStageNumber());
  PlayBGM(static_cast<int>(Clip::BGM_Room_Default));
}

void ShopUIController::OnDestroy() {
  CancelOpeningTimers();
  BaseRoomObject::OnDestroy();
}

// Only the designers' references are archived here, after the base fields; run-time state is set
// up by Setup and SelectedAction.
void ShopUIController::Fields(engine::Archive& ar) {
  BaseRoomObject::Fields(ar);
  ar("shopManager", shopManager);
  ar("view", view);
  ar("tradloAudioSource", tradloAudioSource);
  ar("myRoomTradlo", myRoomTradlo);
}

ENGINE_REGISTER_COMPONENT(ShopUIController)
