#pragma once
// The customisation board in the private room: choosing the broom to fly from a carousel of
// the owned brooms, and putting owned accessories on its slots. Every change is stored at
// once through the broom settings, which save. The mascot opens and closes the board, keeps
// its edit mode and routes presses and flicks here.
//
// The carousel opens with the equipped broom in front, so looking and leaving changes
// nothing; the opening's timers end when the board closes; a set the broom settings refuse is
// read back and shown as stored.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "engine/Archive.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Reactive.h"
#include "room/customize/BroomCustomizationUIView.h"
#include "room/customize/ModListSlot.h"
#include "room/myroom/BaseRoomObject.h"

class BroomCustomizationUIController : public BaseRoomObject {
 public:
  static constexpr int MSecIntervalOfShowArrowIcon = 5000;
  static constexpr int MSecShowFocus = 2000;
  static constexpr engine::Vector3 AddModListInfoViewPosition{-0.392f, 0.163f, 0.012f};

  BroomSettingStatusManager* broomSettingStatusManager = nullptr;
  engine::Ref<BroomCustomizationUIView> view;
  int currentBroomIndex = 0;
  int currentModSlot = 0;
  engine::Subscription showArrowIconTimerDisposable;
  std::vector<const BroomStatus*> haveBroomList;
  std::vector<const AccessoryStatus*> haveAccessoryList;

  void Setup() override;
  void SelectedAction() override;
  void UnSelectedAction() override;
  void Update() override;
  void OnDestroy() override;

  void OnClickBroomCustomize();
  void OnClickBroomCustomizeSubmit();
  void OnClickBackFromBroomCustomize();
  // `fromMode` names the mascot's edit mode for the log; `fromBroomChoice` is true when it is
  // the broom choice.
  void ChangeCategoryToBroom(bool fromBroomChoice, std::string_view fromMode);
  void ChangeCategoryToMods(bool fromBroomChoice, std::string_view fromMode);
  void PreBroom();
  void NextBroom();
  void UpdateBroom();
  bool IsTweenPlaying() const { return view && view->IsTweenPlaying(); }
  void InstantiateBroomListAndModList();

  void PreModSlot();
  void NextModSlot();
  void UpdateModSlot(bool playSound);
  void OnClickModSlotItem(ModListSlot* slot);
  void OnClickModSlotReset();
  void SetActiveModListInfoView(bool active, engine::Transform* hovered);
  void SetModListInfoParam(int accessoryId);

  // Debug steps with no caller in play: each call owns the next broom (accessory) of the save,
  // unlocking it first when it is locked; once the last is owned, all but the first lock again.
  void DebugIncrementalBroom();
  void DebugIncrementalAccessory();

  // The front broom's page text, "k/n".
  std::string PageText() const;
  int SlotCountOfEquipedBroom() const;

  void Fields(engine::Archive& ar) override;

 private:
  std::vector<std::uint8_t> ReadSet(const char* when) const;
  // Stores the set; on a refusal the stored set is read back. Returns the stored set.
  std::vector<std::uint8_t> StoreSet(const std::vector<std::uint8_t>& ids);
  std::vector<const AccessoryStatus*> EquipedRows() const;
  const AccessoryStatus* AccessoryRow(int id) const;
  void ShowStoredSet(const std::vector<std::uint8_t>& stored);
  void RestartArrowTimer(engine::GameObject* arrow);
  void ClearFocus(SaveDataManager::MyRoomTutorial step);
  bool FocusDone(SaveDataManager::MyRoomTutorial step) const;
  void TellMascotPanel(int broomId);
  void PlaySE(int clip);

  engine::Subscription focusTimer_;
  engine::Subscription modFocusTimer_;
};
