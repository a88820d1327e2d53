// The mascot's routing into the open room object's own content: the shop board's tabs, list
// and buy button, and the broom customisation's brooms, category button and accessory slots.
// Each event is one switch on the edit mode; a screen adds its cases here.
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "engine/GameObject.h"
#include "room/customize/BroomCustomizationObject.h"
#include "room/customize/BroomCustomizationUIController.h"
#include "room/customize/CategoryButton.h"
#include "room/customize/ModListSlot.h"
#include "room/quib/QuibController.h"
#include "room/shop/ShopListItemView.h"
#include "room/shop/ShopRayTargetObject.h"
#include "room/shop/ShopUIController.h"

namespace {
using CustomizeType = BroomCustomizationObject::Type;

// Gives null for a null object, for another tag and for a tagged object without the component, so
// callers need a single test.
BroomCustomizationObject* CustomizeTarget(engine::GameObject* go) {
  if (!go || go->tag() != QuibController::BroomCustomizationTag) return nullptr;
  return go->GetComponent<BroomCustomizationObject>();
}

ShopRayTargetObject* ShopTarget(engine::GameObject* go) {
  if (!go || go->tag() != QuibController::ShopTag) return nullptr;
  return go->GetComponent<ShopRayTargetObject>();
}

// Starts at the object itself and climbs to the root, returning the nearest T, or null if none is
// found or the object is null. It lets a ray hit on a child reach the component that sits on an
// ancestor.
template <class T>
T* InParents(engine::GameObject* go) {
  for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}
// A dynamic_cast of null is null, so an unset reference and a controller of another type look the
// same to the callers.
BroomCustomizationUIController* AsCustomization(BaseRoomObject* o) {
  return dynamic_cast<BroomCustomizationUIController*>(o);
}
ShopUIController* AsShop(BaseRoomObject* o) { return dynamic_cast<ShopUIController*>(o); }
}  // namespace

// Hover start for the customisation content. Shop targets get no reaction here, and nothing
// happens unless both the target and its board are found.
void QuibController::ContentHandEnter(engine::GameObject* go) {
  BroomCustomizationObject* target = CustomizeTarget(go);
  BroomCustomizationUIController* board = AsCustomization(broomCustomizationUIController.get());
  if (!target || !board) return;
  switch (target->type) {
    case CustomizeType::CustomizeBroom:
      if (auto* shown = target->displayRaycastEnterObject.get()) shown->SetActive(true);
      PlaySE(static_cast<int>(MS_OutGame_AC_Enum::SE_Room_Hover));
      break;
    case CustomizeType::ChangeCategory: PlaySE(static_cast<int>(MS_OutGame_AC_Enum::SE_Room_Hover)); break;
    case CustomizeType::ModListSlot:
      // An empty slot is skipped whole: no highlight and no info view, as it has no mod to
      // describe.
      if (auto* slot = go->GetComponent<ModListSlot>(); slot && slot->CurrentState() != ModListSlot::State::Empty) {
        slot->ChangeState(ModListSlot::State::Select);
        board->SetActiveModListInfoView(true, slot->transform());
        board->SetModListInfoParam(slot->ModId());
      }
      break;
    case CustomizeType::ModListSlotReset:
      // Unlike a mod slot, the reset slot is highlighted without a test for Empty.
      if (auto* slot = go->GetComponent<ModListSlot>()) slot->ChangeState(ModListSlot::State::Select);
      break;
    default: break;
  }
}

// Takes back what ContentHandEnter did, case by case. ChangeCategory has no case because its hover
// only played a sound.
void QuibController::ContentHandExit(engine::GameObject* go) {
  BroomCustomizationObject* target = CustomizeTarget(go);
  BroomCustomizationUIController* board = AsCustomization(broomCustomizationUIController.get());
  if (!target || !board) return;
  switch (target->type) {
    case CustomizeType::ModListSlotReset:
      if (auto* slot = go->GetComponent<ModListSlot>()) slot->UndoState();
      break;
    case CustomizeType::ModListSlot:
      if (auto* slot = go->GetComponent<ModListSlot>(); slot && slot->CurrentState() != ModListSlot::State::Empty) {
        slot->UndoState();
        board->SetActiveModListInfoView(false, nullptr);
      }
      break;
    case CustomizeType::CustomizeBroom:
      if (auto* shown = target->displayRaycastEnterObject.get()) shown->SetActive(false);
      break;
    default: break;
  }
}

// An object counts through its layer alone, or through a tag together with the matching component.
bool QuibController::IsMenuTarget(engine::GameObject* go) const {
  return go && (go->layer() == RoomObjectLayer || CustomizeTarget(go) || ShopTarget(go));
}

// Returns true when the press belonged to this content. A customisation target takes the press
// whatever follows; a shop target takes it only when the shop controller is there too.
bool QuibController::ContentTrigger(engine::GameObject* go) {
  if (BroomCustomizationObject* target = CustomizeTarget(go)) {
    BroomCustomizationUIController* board = AsCustomization(broomCustomizationUIController.get());
    // A press during a tween is swallowed, so neither the board nor cEditMode can move on in the
    // middle of a transition.
    if (!board || board->IsTweenPlaying()) return true;
    switch (target->type) {
      case CustomizeType::CustomizeBroom:
        board->OnClickBroomCustomize();
        cEditMode = EditMode::BroomCustomize;
        break;
      case CustomizeType::CustomizeBroomSubmit:
        // The choice is submitted before the board goes back. Ending at None also means that
        // ContentBeforeClose will not submit the broom a second time.
        board->OnClickBroomCustomizeSubmit();
        board->OnClickBackFromBroomCustomize();
        cEditMode = EditMode::None;
        break;
      case CustomizeType::ChangeCategory:
        if (auto* wheel = InParents<CategoryButton>(go)) wheel->Rotate();
        // The button toggles, and the board calls must read cEditMode before it is overwritten.
        // From BroomCustomize the mods call gets true and that mode's name, then the mode is
        // ModsCustomize; the next press calls ChangeCategoryToBroom with false and ends at None,
        // not back at BroomCustomize. In other modes only the wheel and the sound respond.
        if (cEditMode == EditMode::None || cEditMode == EditMode::BroomCustomize) {
          board->ChangeCategoryToMods(cEditMode == EditMode::BroomCustomize, engine::EnumName(cEditMode));
          cEditMode = EditMode::ModsCustomize;
        } else if (cEditMode == EditMode::ModsCustomize) {
          board->ChangeCategoryToBroom(false, engine::EnumName(cEditMode));
          cEditMode = EditMode::None;
        }
        PlaySE(static_cast<int>(MS_OutGame_AC_Enum::SE_Room_UIpop));
        break;
      case CustomizeType::ModListSlot: board->OnClickModSlotItem(go->GetComponent<ModListSlot>()); break;
      case CustomizeType::ModListSlotReset: board->OnClickModSlotReset(); break;
      default: break;
    }
    return true;
  }
  ShopRayTargetObject* target = ShopTarget(go);
  ShopUIController* shop = AsShop(shopUIController.get());
  if (!target || !shop) return false;
  using T = ShopRayTargetObject::Type;
  switch (target->type) {
    case T::TabBroom:
    case T::TabMod:
    case T::TabAvatar:
    case T::TabMagicStone: shop->OnClickTabButton(target->type, true, true); break;
    // The ray target may be a child of the row, so the row's view is looked up through the
    // parents.
    case T::ListItem: shop->OnClickListItem(InParents<ShopListItemView>(go), true); break;
    case T::BuyButton: shop->OnClickBuyButton(); break;
    case T::GoBroomCustomButton:
      // The open object is closed first, while currentOpendRoomObject still refers to it; only
      // then is the customisation opened in its place.
      if (BaseRoomObject* open = currentOpendRoomObject.get()) CloseMyRoomObject(open, true);
      if (BaseRoomObject* customization = broomCustomizationUIController.get()) OpenMyRoomObject(customization);
      break;
    default: break;
  }
  return true;
}

// Returns true only when a pending shop confirmation was cancelled instead. The broom case returns
// false even though it has just submitted.
bool QuibController::ContentBeforeClose() {
  switch (cEditMode) {
    case EditMode::BroomCustomize:
      // The broom on show is equipped before closing.
      if (BroomCustomizationUIController* board = AsCustomization(broomCustomizationUIController.get())) board->OnClickBroomCustomizeSubmit();
      return false;
    case EditMode::ShopMenu:
      if (ShopUIController* shop = AsShop(shopUIController.get()); shop && shop->IsConfirm()) {
        shop->SetConfirm(false);
        return true;
      }
      return false;
    default: return false;
  }
}

// The edit mode picks what is stepped, brooms or mod slots; in other modes the step does nothing.
// False for `next` means one step back.
void QuibController::ContentCarouselStep(bool next) {
  BroomCustomizationUIController* board = AsCustomization(broomCustomizationUIController.get());
  if (!board) return;
  switch (cEditMode) {
    case EditMode::BroomCustomize:
      if (next) board->NextBroom();
      else board->PreBroom();
      break;
    case EditMode::ModsCustomize:
      if (next) board->NextModSlot();
      else board->PreModSlot();
      break;
    default: break;
  }
}
