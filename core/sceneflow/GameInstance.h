#pragma once
// The static hub through which every subsystem reaches the long-lived managers of the
// instance scene. Set once by Init at start-up; nothing clears it.
class GameManager;
class AudioManager;
class InputManager;
class SaveDataManager;
class LocalizeManager;
class BroomSettingStatusManager;
class SystemDialogManager;
class UIRaycastManager;

class GameInstance {
 public:
  static constexpr const char* InstanceSceneName = "IS_GameInstance";

  static ::GameManager* GameManager() { return gameManager_; }
  static ::AudioManager* AudioManager() { return audioManager_; }
  static ::InputManager* InputManager() { return inputManager_; }
  static ::SaveDataManager* SaveDataManager() { return saveDataManager_; }
  static ::LocalizeManager* LocalizeManager() { return localizeManager_; }
  static ::BroomSettingStatusManager* BroomSettingStatusManager() { return broomSettingStatusManager_; }
  static ::SystemDialogManager* SystemDialogManager() { return systemDialogManager_; }
  static ::UIRaycastManager* UIRaycastManager() { return uiRaycastManager_; }

  // Finds the managers in the loaded scenes, creates the pointer manager and initialises
  // them in the fixed order.
  static void Init();

  // Tests and the engine reset: forget every manager.
  static void Clear();

  // Tests that build a partial instance scene set single managers directly.
  static void SetForTest(::GameManager* m) { gameManager_ = m; }
  static void SetForTest(::AudioManager* m) { audioManager_ = m; }
  static void SetForTest(::InputManager* m) { inputManager_ = m; }
  static void SetForTest(::SaveDataManager* m) { saveDataManager_ = m; }
  static void SetForTest(::LocalizeManager* m) { localizeManager_ = m; }
  static void SetForTest(::BroomSettingStatusManager* m) { broomSettingStatusManager_ = m; }
  static void SetForTest(::SystemDialogManager* m) { systemDialogManager_ = m; }
  static void SetForTest(::UIRaycastManager* m) { uiRaycastManager_ = m; }

 private:
  static inline ::GameManager* gameManager_ = nullptr;
  static inline ::AudioManager* audioManager_ = nullptr;
  static inline ::InputManager* inputManager_ = nullptr;
  static inline ::SaveDataManager* saveDataManager_ = nullptr;
  static inline ::LocalizeManager* localizeManager_ = nullptr;
  static inline ::BroomSettingStatusManager* broomSettingStatusManager_ = nullptr;
  static inline ::SystemDialogManager* systemDialogManager_ = nullptr;
  static inline ::UIRaycastManager* uiRaycastManager_ = nullptr;
};
