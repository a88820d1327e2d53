/*
 * Runs the broom customisation board: it reads the equipped set, changes it as the player picks
 * brooms and accessories, and has the view show the result. A set is six bytes, the broom id first
 * and then one accessory id per slot, 0 for an empty slot. Each change goes through ReadSet, an
 * edit and StoreSet, which returns the set to show because the settings can refuse the one given.
 * SelectedAction builds the board and the owned lists that the other handlers index;
 * UnSelectedAction takes them down and stops the timers.
 */
#include "room/customize/BroomCustomizationUIController.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/ReactiveTime.h"
#include "engine/Registry.h"
#include "room/quib/BroomStatusQuibPart.h"

using Anim = BroomCustomizationUIView::AnimationName;
using Clip = MS_OutGame_AC_Enum;
using Tutorial = SaveDataManager::MyRoomTutorial;

namespace {
// Joins the ids for the log, so bytes 2, 0, 5 read "2,0,5".
std::string SetText(const std::vector<std::uint8_t>& ids) {
  std::string s;
  for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + std::to_string(ids[i]);
  return s;
}

// The save's calls for one kind of owned thing (brooms or accessories).
struct OwnedKind {
  // Pointers to the save's member functions let one debug routine serve both kinds.
  bool (SaveDataManager::*has)(int);
  std::vector<std::int32_t> (SaveDataManager::*ids)(std::uint8_t);
  bool (SaveDataManager::*set)(int, std::uint8_t);
  SaveDataTypes::Array<std::uint8_t> (SaveDataManager::*status)();
  // The highest id the debug step covers; owning it starts the cycle again.
  int last;
  const char* label;
};

// Moves the save one step per call: the first unlocked item becomes owned, or, if none is
// unlocked, the lowest locked one becomes unlocked. Once the last id is owned, ids from 2 up are
// locked again and id 1 is left as it is.
void DebugIncrement(const OwnedKind& kind) {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) return;
  if ((save->*kind.has)(kind.last)) {
    for (int id = 2; id <= kind.last; ++id) (save->*kind.set)(id, SaveDataManager::StatusLock);
  } else if (std::vector<std::int32_t> unlocked = (save->*kind.ids)(SaveDataManager::StatusUnLock); !unlocked.empty()) {
    (save->*kind.set)(unlocked.front(), SaveDataManager::StatusHave);
  } else if (std::vector<std::int32_t> locked = (save->*kind.ids)(SaveDataManager::StatusLock); locked.size() > 1) {
    // Byte 0 belongs to no broom or accessory and reads as locked: the second id is the lowest one.
    (save->*kind.set)(locked[1], SaveDataManager::StatusUnLock);
  }
  std::string line = kind.label;
  if (SaveDataTypes::Array<std::uint8_t> status = (save->*kind.status)())
    for (std::uint8_t b : *status) line += std::to_string(b) + ",";
  engine::Debug::Log(line);
}

}  // namespace

void BroomCustomizationUIController::Setup() {
  BaseRoomObject::Setup();
  objectType = MyRoomObjectType::Broom;
  broomSettingStatusManager = GameInstance::BroomSettingStatusManager();
}

void BroomCustomizationUIController::PlaySE(int clip) {
  if (AudioManager* am = GameInstance::AudioManager()) am->PlaySE_2D(AudioContainerType::MasterScene, clip, 0.5f);
}

bool BroomCustomizationUIController::FocusDone(Tutorial step) const {
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Without a save the step counts as done, so no hint opens that could not be marked as cleared.
  return !save || save->IsMyRoomTutorialClear(step);
}

void BroomCustomizationUIController::ClearFocus(Tutorial step) {
  if (SaveDataManager* save = GameInstance::SaveDataManager()) save->ClearMyRoomTutorial(step);
}

std::vector<std::uint8_t> BroomCustomizationUIController::ReadSet(const char* when) const {
  std::vector<std::uint8_t> ids = broomSettingStatusManager ? broomSettingStatusManager->GetEquipedID()
                                                            : std::vector<std::uint8_t>(6, 0);
  // Callers index bytes 0 to 5 and slice from the second one without checking, so the length is
  // forced to six.
  ids.resize(6, 0);
  engine::Debug::Log(std::string(when) + " equipedID:" + SetText(ids));
  return ids;
}

// Returns the set to show and not a success flag: the given ids if they were accepted or there are
// no settings to hold them, otherwise the set the settings kept. The mascot's panel is told of the
// broom in both cases where settings exist.
std::vector<std::uint8_t> BroomCustomizationUIController::StoreSet(const std::vector<std::uint8_t>& ids) {
  engine::Debug::Log("SetEquipedID:" + SetText(ids));
  if (!broomSettingStatusManager) return ids;
  if (broomSettingStatusManager->SetEquipedID(ids)) {
    TellMascotPanel(ids[0]);
    return ids;
  }
  // The broom settings have put back a valid set of their own: show that one.
  engine::Debug::LogWarning("The equipped set was refused; showing the stored set");
  std::vector<std::uint8_t> stored = ReadSet("stored");
  TellMascotPanel(stored[0]);
  return stored;
}

void BroomCustomizationUIController::TellMascotPanel(int broomId) {
  // The mascot's broom panel names the equipped broom; it must not wait for the next visit.
  if (auto* panel = engine::FindObjectOfType<BroomStatusQuibPart>(true)) panel->SetParam(static_cast<std::uint8_t>(broomId));
}

// Null covers an empty slot, an unknown id and missing settings alike, so callers have one case to
// handle.
const AccessoryStatus* BroomCustomizationUIController::AccessoryRow(int id) const {
  if (!broomSettingStatusManager || id == 0) return nullptr;
  auto it = broomSettingStatusManager->accessoryStatusDict.find(static_cast<std::uint8_t>(id));
  return it == broomSettingStatusManager->accessoryStatusDict.end() ? nullptr : it->second;
}

// Gives one entry per slot however many ids the settings return, with null for an empty one, so a
// slot number can index the result directly.
std::vector<const AccessoryStatus*> BroomCustomizationUIController::EquipedRows() const {
  std::vector<const AccessoryStatus*> rows;
  const auto ids = broomSettingStatusManager ? broomSettingStatusManager->GetEquipedAccessoryID() : std::vector<std::uint8_t>{};
  for (int k = 0; k < BroomSettingStatusManager::kSlotCount; ++k)
    rows.push_back(k < static_cast<int>(ids.size()) ? AccessoryRow(ids[static_cast<size_t>(k)]) : nullptr);
  return rows;
}

// Counts the slots of the equipped broom, not of the one in front of the list. Stepping through
// the slots wraps on this number.
int BroomCustomizationUIController::SlotCountOfEquipedBroom() const {
  const BroomStatus* broom = broomSettingStatusManager ? broomSettingStatusManager->GetEquipedBroomStatus() : nullptr;
  return broom ? broom->slot : BroomCustomizationUIView::MinSlotCount;
}

std::string BroomCustomizationUIController::PageText() const {
  // The index counts from 0 and the page from 1: index 0 of 4 brooms reads "1/4".
  return std::to_string(currentBroomIndex + 1) + "/" + std::to_string(haveBroomList.size());
}

// Hides the arrow and brings it back after a pause; each further step starts the pause again. The
// broom arrow and the slot arrow share one timer, so starting it for one cancels a pending return
// of the other.
void BroomCustomizationUIController::RestartArrowTimer(engine::GameObject* arrow) {
  if (arrow) arrow->SetActive(false);
  showArrowIconTimerDisposable.Dispose();
  engine::Ref<engine::GameObject> ref(arrow);
  showArrowIconTimerDisposable = engine::Observable::Timer(
      MSecIntervalOfShowArrowIcon,
      [ref] {
        if (ref) ref->SetActive(true);
      },
      this);
}

void BroomCustomizationUIController::InstantiateBroomListAndModList() {
  haveBroomList.clear();
  haveAccessoryList.clear();
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save || !broomSettingStatusManager) return;
  // Runs parallel to haveBroomList: a broom without a row is left out of both, so a position found
  // in ids is also valid in haveBroomList.
  std::vector<int> ids;
  for (int id : save->GetBroomIDs(SaveDataManager::StatusHave)) {
    auto it = broomSettingStatusManager->broomStatusDict.find(static_cast<std::uint8_t>(id));
    if (it == broomSettingStatusManager->broomStatusDict.end()) continue;
    haveBroomList.push_back(it->second);
    ids.push_back(id);
  }
  for (int id : save->GetAccessoryIDs(SaveDataManager::StatusHave))
    if (const AccessoryStatus* row = AccessoryRow(id)) haveAccessoryList.push_back(row);
  // The equipped broom starts in front.
  const int equipped = broomSettingStatusManager->equipedBroomID;
  auto at = std::find(ids.begin(), ids.end(), equipped);
  // Owned ids 1, 3, 4 with 3 equipped give index 1; an equipped broom that isn't in the list gives
  // index 0.
  currentBroomIndex = at == ids.end() ? 0 : static_cast<int>(at - ids.begin());
  if (view) view->InstantiateBroomList(ids, currentBroomIndex);
}

// Opens the board. ScaleBrooms has to follow InstantiateBroomListAndModList, which replaces the 0
// set here with the equipped broom's index.
void BroomCustomizationUIController::SelectedAction() {
  BaseRoomObject::SelectedAction();
  currentBroomIndex = 0;
  currentModSlot = 0;
  focusTimer_.Dispose();
  // The save is asked when the timer fires, not when it starts, so a hint cleared during the wait
  // doesn't open.
  focusTimer_ = engine::Observable::Timer(
      MSecShowFocus,
      [this] {
        if (!FocusDone(Tutorial::FocusBroomCustomizationCategoryButton) && view) view->ShowFocus(0);
      },
      this);
  const std::vector<std::uint8_t> set = ReadSet("open");
  if (!view) return;
  BroomCustomizationUIView::Param param;
  param.broomStatus = broomSettingStatusManager ? broomSettingStatusManager->GetEquipedBroomStatus() : nullptr;
  param.accessoryStatusList = EquipedRows();
  view->SetParam(param);
  view->InstantiateEquipedBroom(set[0], false);
  // Byte 0 is the broom, so the accessories start at the second byte.
  view->InstantiateEquipedMods({set.begin() + 1, set.end()}, SlotCountOfEquipedBroom());
  InstantiateBroomListAndModList();
  view->ScaleBrooms(currentBroomIndex);
  view->PlayOpenAnimation();
  if (AudioManager* am = GameInstance::AudioManager())
    am->PlayBGM(AudioContainerType::MasterScene, static_cast<int>(Clip::BGM_Room_Customize), 0.5f, 1.0f);
}

void BroomCustomizationUIController::Update() {
  if (view && IsOpen.Value()) view->SetModSlotLine(currentModSlot);
}

void BroomCustomizationUIController::NextBroom() {
  // Steps are ignored while a tween plays, and the empty test also keeps n from being 0 in the
  // modulo below.
  if (IsTweenPlaying() || haveBroomList.empty()) return;
  const int n = static_cast<int>(haveBroomList.size());
  // Wraps at the end: with 3 brooms, index 2 goes to 3 % 3 = 0.
  currentBroomIndex = (currentBroomIndex + 1) % n;
  if (view) {
    view->RotateBrooms(currentBroomIndex, true);
    view->SetBroomActives(currentBroomIndex);
  }
  UpdateBroom();
}

void BroomCustomizationUIController::PreBroom() {
  if (IsTweenPlaying() || haveBroomList.empty()) return;
  const int n = static_cast<int>(haveBroomList.size());
  // Adding n first avoids a negative remainder: with 3 brooms, index 0 goes to (0 - 1 + 3) % 3 =
  // 2.
  currentBroomIndex = (currentBroomIndex - 1 + n) % n;
  if (view) {
    view->RotateBrooms(currentBroomIndex, false);
    view->SetBroomActives(currentBroomIndex);
  }
  UpdateBroom();
}

// Finishes a step for NextBroom and PreBroom. It only previews the broom in front; nothing is
// equipped until OnClickBroomCustomizeSubmit.
void BroomCustomizationUIController::UpdateBroom() {
  if (!view) return;
  RestartArrowTimer(view->broomListArrowIcon.get());
  view->ScaleBrooms(currentBroomIndex);
  if (currentBroomIndex < static_cast<int>(haveBroomList.size()))
    view->SetBroomParam(*haveBroomList[static_cast<size_t>(currentBroomIndex)], PageText());
  PlaySE(static_cast<int>(Clip::SE_Room_MenuRoll));
}

void BroomCustomizationUIController::OnClickBroomCustomize() {
  if (!view) return;
  view->PlayAnimation(Anim::BroomToBroomChange);
  if (currentBroomIndex < static_cast<int>(haveBroomList.size()))
    view->SetBroomParam(*haveBroomList[static_cast<size_t>(currentBroomIndex)], PageText());
  // Shown at once on entry, unlike in RestartArrowTimer, which hides the arrow first.
  if (auto* arrow = view->broomListArrowIcon.get()) arrow->SetActive(true);
  showArrowIconTimerDisposable.Dispose();
  engine::Ref<engine::GameObject> ref(view->broomListArrowIcon);
  showArrowIconTimerDisposable = engine::Observable::Timer(
      MSecIntervalOfShowArrowIcon,
      [ref] {
        if (ref) ref->SetActive(true);
      },
      this);
}

// Equips the broom in front. For a broom with 3 slots the clearing loop starts at set[4], the
// fourth accessory, because set[0] holds the broom.
void BroomCustomizationUIController::OnClickBroomCustomizeSubmit() {
  std::vector<std::uint8_t> set = ReadSet("submit");
  if (currentBroomIndex >= static_cast<int>(haveBroomList.size())) return;
  const BroomStatus* front = haveBroomList[static_cast<size_t>(currentBroomIndex)];
  // The row keeps its id as text, while the set holds bytes.
  set[0] = static_cast<std::uint8_t>(std::atoi(front->ID.c_str()));
  // Accessories on slots the new broom lacks come off; the others stay.
  for (int k = std::max(0, front->slot); k < BroomSettingStatusManager::kSlotCount; ++k) set[static_cast<size_t>(k + 1)] = 0;
  ShowStoredSet(StoreSet(set));
}

// Redraws what depends on the equipped set. The rows and the slot count are read from the settings
// and not from the argument, so StoreSet must have run before this.
void BroomCustomizationUIController::ShowStoredSet(const std::vector<std::uint8_t>& stored) {
  if (!view) return;
  view->InstantiateEquipedBroom(stored[0], true);
  view->InstantiateEquipedMods({stored.begin() + 1, stored.end()}, SlotCountOfEquipedBroom());
  const auto rows = EquipedRows();
  view->SetModParam(rows);
  if (const BroomStatus* broom = broomSettingStatusManager ? broomSettingStatusManager->GetEquipedBroomStatus() : nullptr)
    view->SetBroomParam(*broom, "");
  // The new broom may lack the chosen slot: slot 4 with a count of 3 becomes 2, and a count of 0
  // still gives slot 0.
  currentModSlot = std::min(currentModSlot, std::max(0, view->slotCount - 1));
  view->SetSelectedModInfoParam(rows[static_cast<size_t>(currentModSlot)], currentModSlot, true);
}

void BroomCustomizationUIController::OnClickBackFromBroomCustomize() {
  if (!view) return;
  if (auto* arrow = view->broomListArrowIcon.get()) arrow->SetActive(false);
  ChangeCategoryToBroom(true, "BroomCustomize");
  // Browsing may have left another broom's name on the line, so the equipped one is put back;
  // nothing is stored on this way out.
  if (const BroomStatus* broom = broomSettingStatusManager ? broomSettingStatusManager->GetEquipedBroomStatus() : nullptr)
    view->SetBroomParam(*broom, "");
}

void BroomCustomizationUIController::ChangeCategoryToBroom(bool fromBroomChoice, std::string_view fromMode) {
  engine::Debug::Log("ChangeCategoryToBroom from " + std::string(fromMode));
  if (!view) return;
  view->PlayAnimation(fromBroomChoice ? Anim::BroomChangeToBroom : Anim::ModToBroom);
  if (auto* arrow = view->modSlotArrowIcon.get()) arrow->SetActive(false);
  // A timer left running could show an arrow again after it was hidden here.
  showArrowIconTimerDisposable.Dispose();
  // Likewise, a pending accessory hint must not open once its category has been left.
  modFocusTimer_.Dispose();
  view->HideFocus(1);
}

void BroomCustomizationUIController::ChangeCategoryToMods(bool fromBroomChoice, std::string_view fromMode) {
  engine::Debug::Log("ChangeCategoryToMods from " + std::string(fromMode));
  if (!view) return;
  if (fromBroomChoice) {
    // Leaving the broom choice this way equips the broom in front. It comes first because the slot
    // count and the set read below depend on it.
    OnClickBroomCustomizeSubmit();
    view->PlayAnimation(Anim::BroomChangeToMod);
  } else {
    view->PlayAnimation(Anim::BroomToMod);
  }
  currentModSlot = 0;
  UpdateModSlot(false);
  // Must follow UpdateModSlot, which hides this arrow when it restarts the timer.
  if (auto* arrow = view->modSlotArrowIcon.get()) arrow->SetActive(true);
  std::vector<int> owned;
  for (const AccessoryStatus* row : haveAccessoryList) owned.push_back(std::atoi(row->ID.c_str()));
  const auto set = ReadSet("mods");
  view->InitModListSlotsState(owned, {set.begin() + 1, set.end()});
  // Arriving here completes the first hint, so it is closed and marked as cleared in the save.
  if (!FocusDone(Tutorial::FocusBroomCustomizationCategoryButton)) {
    view->CloseFocus(0);
    ClearFocus(Tutorial::FocusBroomCustomizationCategoryButton);
  }
  // The second hint points at the owned accessory with the lowest id. With none owned there is
  // nothing to point at, and min_element would return the end iterator.
  if (!FocusDone(Tutorial::FocusBroomCustomizationMod) && !owned.empty()) {
    const int lowest = *std::min_element(owned.begin(), owned.end());
    modFocusTimer_.Dispose();
    modFocusTimer_ = engine::Observable::Timer(
        MSecShowFocus,
        [this, lowest] {
          if (!view) return;
          view->MoveModTutorialFocusPosition(lowest);
          view->ShowFocus(1);
        },
        this);
  }
}

void BroomCustomizationUIController::NextModSlot() {
  if (!view) return;
  if ((view->modSlotListView && view->modSlotListView->IsTweenPlaying()) || view->IsAnimationPlaying()) return;
  // The lower limit of 1 keeps the modulo defined for a broom with no slots.
  currentModSlot = (currentModSlot + 1) % std::max(1, SlotCountOfEquipedBroom());
  UpdateModSlot(true);
}

void BroomCustomizationUIController::PreModSlot() {
  if (!view) return;
  if ((view->modSlotListView && view->modSlotListView->IsTweenPlaying()) || view->IsAnimationPlaying()) return;
  const int slots = std::max(1, SlotCountOfEquipedBroom());
  // With 3 slots, slot 0 goes back to (0 - 1 + 3) % 3 = 2.
  currentModSlot = (currentModSlot - 1 + slots) % slots;
  UpdateModSlot(true);
}

// Moves the view to currentModSlot and shows what that slot holds, without changing the set.
// ChangeCategoryToMods passes false so that only a step between slots makes the roll sound.
void BroomCustomizationUIController::UpdateModSlot(bool playSound) {
  if (!view) return;
  RestartArrowTimer(view->modSlotArrowIcon.get());
  view->RotateModSlot(currentModSlot);
  view->ScaleModSlot(currentModSlot);
  const auto rows = EquipedRows();
  view->SetSelectedModInfoParam(rows[static_cast<size_t>(std::clamp(currentModSlot, 0, 4))], currentModSlot, true);
  if (playSound) PlaySE(static_cast<int>(Clip::SE_Room_MenuRoll));
  engine::Debug::Log(engine::Format("currentModSlot:{0}", currentModSlot));
}

// Pressing an accessory puts it in the chosen slot, replacing what was there, or takes it off if
// that slot already holds it. An accessory worn in another slot is refused.
void BroomCustomizationUIController::OnClickModSlotItem(ModListSlot* slot) {
  if (!slot || !view || slot->CurrentState() == ModListSlot::State::Empty) return;
  if (!FocusDone(Tutorial::FocusBroomCustomizationMod)) {
    view->CloseFocus(1);
    ClearFocus(Tutorial::FocusBroomCustomizationMod);
  }
  std::vector<std::uint8_t> set = ReadSet("equip");
  const int m = slot->ModId();
  const int c = std::clamp(currentModSlot, 0, 4);
  // What the slot held before the change, kept so that its list entry can be set back to Normal
  // afterwards.
  const int e = set[static_cast<size_t>(c + 1)];
  const bool unequip = e == m;
  // The search skips byte 0, as a broom id may equal an accessory id. With 2,5,7,0,0,0 and slot 0
  // chosen, 7 is refused because slot 1 has it, while 5 is taken off.
  if (!unequip && std::find(set.begin() + 1, set.end(), static_cast<std::uint8_t>(m)) != set.end()) {
    engine::Debug::LogWarning(engine::Format("既に他スロットで装備中のほうき星です. modId:{0}", m));
    return;
  }
  set[static_cast<size_t>(c + 1)] = unequip ? 0 : static_cast<std::uint8_t>(m);
  const std::vector<std::uint8_t> stored = StoreSet(set);
  // A different set came back, so any slot may have changed and the whole display is redrawn, not
  // just the chosen slot.
  if (stored != set) {
    ShowStoredSet(stored);
    return;
  }
  view->ReplaceEquipedMod(c, stored[static_cast<size_t>(c + 1)]);
  const auto rows = EquipedRows();
  view->SetModParam(rows);
  view->SetSelectedModInfoParam(rows[static_cast<size_t>(c)], c, true);
  // Frees the entry of the accessory that left the slot; when taking one off, that is the pressed
  // entry itself.
  view->ChangeStateModListSlotView(e, ModListSlot::State::Normal);
  // The zero-length timers below use this Ref, so an entry that has gone by the time they fire is
  // skipped.
  engine::Ref<ModListSlot> pressed(slot);
  if (unequip) {
    engine::Observable::Timer(0, [pressed] { if (pressed) pressed->ChangeState(ModListSlot::State::Select); }, this);
  } else {
    view->ChangeStateModListSlotView(m, ModListSlot::State::ModSet);
    engine::Observable::Timer(0, [pressed] { if (pressed) pressed->ChangeState(ModListSlot::State::Select); }, this);
  }
  // The reset button shows only while at least one slot holds an accessory.
  view->SetActiveResetButton(std::any_of(stored.begin() + 1, stored.end(), [](std::uint8_t id) { return id != 0; }));
  PlaySE(static_cast<int>(unequip ? Clip::SE_Room_Unequip : Clip::SE_Room_Equip));
}

void BroomCustomizationUIController::OnClickModSlotReset() {
  if (!view) return;
  std::vector<std::uint8_t> set = ReadSet("reset");
  // Empties each slot but leaves byte 0, so the broom stays equipped.
  std::fill(set.begin() + 1, set.end(), 0);
  const std::vector<std::uint8_t> stored = StoreSet(set);
  view->HideEquipedMods();
  const auto rows = EquipedRows();
  view->SetModParam(rows);
  view->SetSelectedModInfoParam(nullptr, currentModSlot, true);
  view->ResetStateModListSlotView();
  view->SetActiveResetButton(false);
  PlaySE(static_cast<int>(Clip::SE_Room_Unequip));
}

void BroomCustomizationUIController::SetActiveModListInfoView(bool active, engine::Transform* hovered) {
  ModInfoView* info = view ? view->ModListInfoView() : nullptr;
  if (!info) return;
  info->gameObject()->SetActive(active);
  // Without a hovered transform the panel appears where it last stood.
  if (active && hovered) info->transform()->SetPosition(hovered->position() + AddModListInfoViewPosition);
}

void BroomCustomizationUIController::SetModListInfoParam(int accessoryId) {
  // Id 0 and unknown ids reach the view as null.
  if (view) view->SetModListInfoParam(AccessoryRow(accessoryId));
}

// Undoes SelectedAction. The timers stop first so that no hint or arrow comes up on a view that
// has been cleared.
void BroomCustomizationUIController::UnSelectedAction() {
  BaseRoomObject::UnSelectedAction();
  focusTimer_.Dispose();
  modFocusTimer_.Dispose();
  showArrowIconTimerDisposable.Dispose();
  if (view) {
    view->ResetView();
    view->DestroyEquipedBroom();
    view->DestroyEquipedMods();
    view->DestroyBroomList();
  }
  // The lists hold pointers to rows owned elsewhere, so clearing them frees no row.
  haveBroomList.clear();
  haveAccessoryList.clear();
  if (AudioManager* am = GameInstance::AudioManager())
    am->PlayBGM(AudioContainerType::MasterScene, static_cast<int>(Clip::BGM_Room_Default), 0.5f, 1.0f);
}

void BroomCustomizationUIController::OnDestroy() {
  // The hint callbacks capture this, so their timers have to end before the object does.
  focusTimer_.Dispose();
  modFocusTimer_.Dispose();
  showArrowIconTimerDisposable.Dispose();
  BaseRoomObject::OnDestroy();
}

void BroomCustomizationUIController::Fields(engine::Archive& ar) {
  BaseRoomObject::Fields(ar);
  // The lists and indices aren't stored, as SelectedAction sets them each time the board opens.
  ar("view", view);
}

ENGINE_REGISTER_COMPONENT(BroomCustomizationUIController)

void BroomCustomizationUIController::DebugIncrementalBroom() {
  // Brooms go up to id 5: once 5 is owned, the next call locks 2 to 5 again.
  DebugIncrement({&SaveDataManager::HasBroom, &SaveDataManager::GetBroomIDs, &SaveDataManager::SetBroomStatus,
                  &SaveDataManager::GetBroomsStatus, 5, "broomsStatus:"});
}

void BroomCustomizationUIController::DebugIncrementalAccessory() {
  // Accessories go up to id 9; each locked one takes two calls, first to unlock it and then to own
  // it.
  DebugIncrement({&SaveDataManager::HasAccessory, &SaveDataManager::GetAccessoryIDs, &SaveDataManager::SetAccessoryStatus,
                  &SaveDataManager::GetAccessoriesStatus, 9, "accessorysStatus:"});
}
