#pragma once
// The shop board in the private room: the shopkeeper's queued voice lines, four tabs, a list
// moved by thumb-pad flicks, a detail panel and a buy button that asks for a second press.
// The mascot opens and closes it and forwards the presses on its colliders.
//
// Timers of one opening (the guidance focus, the greeting, the arrow icon) end when the board
// closes, and flicks move the selection only while the board is open.
#include <deque>
#include <functional>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "engine/Archive.h"
#include "engine/Object.h"
#include "engine/Reactive.h"
#include "engine/audio/AudioSource.h"
#include "room/myroom/BaseRoomObject.h"
#include "room/shop/ShopData.h"
#include "room/shop/ShopItemData.h"
#include "room/shop/ShopManager.h"
#include "room/shop/ShopRayTargetObject.h"
#include "room/shop/ShopUIView.h"

class ShopListItemView;

class ShopUIController : public BaseRoomObject {
 public:
  static constexpr int MSecShowFocus = 2000;
  static constexpr float VoiceVolume = 0.5f;

  // Designers' data.
  engine::Ref<ShopManager> shopManager;
  engine::Ref<ShopUIView> view;
  engine::Ref<engine::AudioSource> tradloAudioSource;
  engine::Ref<engine::Transform> myRoomTradlo;

  // Run-time state.
  BroomSettingStatusManager* broomSettingStatusManager = nullptr;
  ShopData::ShopCategory currentTab = ShopData::ShopCategory::Broom;
  engine::Ref<ShopListItemView> selectedListItemView;
  int selectedListItemIndex = 0;
  int listScrollIndex = 0;
  engine::Subscription showArrowIconTimerDisposable;
  bool isVoicePlaying = false;
  std::deque<int> voiceQueue;
  bool alreadyPlayedBroomTabVoice = false;
  bool alreadyPlayedModTabVoice = false;
  bool alreadyPlayedOmbraTicketTabVoice = false;
  engine::Ref<engine::Transform> mainCamera;

  bool IsConfirm() const { return isConfirm_; }
  void SetIsConfirm(bool value) { isConfirm_ = value; }

  void Setup() override;
  void SelectedAction() override;
  void UnSelectedAction() override;
  void Update() override;
  void OnDestroy() override;

  void OnClickTabButton(ShopRayTargetObject::Type type, bool playSound, bool selectFirst);
  void OnClickListItem(ShopListItemView* item, bool playSound);
  void OnClickBuyButton();
  void SetConfirm(bool confirm);
  void RefreshListView();
  std::vector<ShopItemData> CreateListItemViewParams(ShopData::ShopCategory tab);

  // The row the selection is on (the list's window view), or nullptr.
  ShopListItemView* SelectedItem() const { return selectedListItemView.get(); }
  // Voice ids queued since the scene started, in order (tests).
  const std::vector<int>& QueuedVoices() const { return queuedVoices_; }

  void Fields(engine::Archive& ar) override;

 private:
  void QueueVoice(int id);
  void PlayQueuedVoice();
  void ReadFlicks();
  void MoveSelection(int step);
  // Runs on the next frame unless the board closes first.
  void NextFrame(std::function<void()> action);
  void RestartArrowTimer();
  void Refuse();
  bool TutorialDone(SaveDataManager::MyRoomTutorial step) const;
  void ClearTutorial(SaveDataManager::MyRoomTutorial step);
  void PlayBGM(int clip);
  void CancelOpeningTimers();

  bool isConfirm_ = false;
  std::vector<int> queuedVoices_;
  engine::Subscription focusTimer_;
  engine::Subscription greetingTimer_;
  struct Pending {
    int frame;
    int opening;
    std::function<void()> action;
  };
  std::vector<Pending> pending_;
  int opening_ = 0;  // counts openings, so a closed board's pending steps are dropped
  bool flickUpBefore_ = false;
  bool flickDownBefore_ = false;
};
