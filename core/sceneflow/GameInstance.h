#pragma once
// The static hub through which every subsystem reaches the long-lived managers of the
// instance scene. Set once by Init at start-up; an engine reset clears it. Each world has its
// own (online play runs several clients side by side).
//
// The managers are handed out as handles that read as empty once their object is gone:
// GameInstance::GameManager()->X() throws engine::MissingReferenceError instead of reaching a
// destroyed manager, and `GameManager* gm = GameInstance::GameManager();` gets nullptr then.
#include "engine/Object.h"
#include "engine/WorldLocal.h"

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
  // A handle to a manager. It also converts to a plain pointer (nullptr once the manager is
  // gone) for code that uses the manager at once; keep the handle, not the pointer.
  template <class T>
  class Handle : public engine::Ref<T> {
   public:
    Handle() = default;
    Handle(const engine::Ref<T>& ref) : engine::Ref<T>(ref) {}
    operator T*() const { return this->get(); }
  };

  static constexpr const char* InstanceSceneName = "IS_GameInstance";

  static Handle<::GameManager> GameManager() { return gameManager_.ref(); }
  static Handle<::AudioManager> AudioManager() { return audioManager_.ref(); }
  static Handle<::InputManager> InputManager() { return inputManager_.ref(); }
  static Handle<::SaveDataManager> SaveDataManager() { return saveDataManager_.ref(); }
  static Handle<::LocalizeManager> LocalizeManager() { return localizeManager_.ref(); }
  static Handle<::BroomSettingStatusManager> BroomSettingStatusManager() { return broomSettingStatusManager_.ref(); }
  static Handle<::SystemDialogManager> SystemDialogManager() { return systemDialogManager_.ref(); }
  // The pointer manager is a plain object GameInstance owns itself.
  static ::UIRaycastManager* UIRaycastManager() { return uiRaycastManager_; }

  // Finds the managers in the loaded scenes, creates the pointer manager and initialises
  // them in the fixed order.
  static void Init();

  // Forgets every manager (Engine::Reset does this too).
  static void Clear();

  // Tests that build a partial instance scene set single managers directly.
  static void SetForTest(::GameManager* m);
  static void SetForTest(::AudioManager* m);
  static void SetForTest(::InputManager* m);
  static void SetForTest(::SaveDataManager* m);
  static void SetForTest(::LocalizeManager* m);
  static void SetForTest(::BroomSettingStatusManager* m);
  static void SetForTest(::SystemDialogManager* m);
  static void SetForTest(::UIRaycastManager* m) { uiRaycastManager_ = m; }

 private:
  static inline engine::WorldRef<::GameManager, struct GameManagerSlot> gameManager_;
  static inline engine::WorldRef<::AudioManager, struct AudioManagerSlot> audioManager_;
  static inline engine::WorldRef<::InputManager, struct InputManagerSlot> inputManager_;
  static inline engine::WorldRef<::SaveDataManager, struct SaveDataManagerSlot> saveDataManager_;
  static inline engine::WorldRef<::LocalizeManager, struct LocalizeManagerSlot> localizeManager_;
  static inline engine::WorldRef<::BroomSettingStatusManager, struct BroomSettingStatusManagerSlot> broomSettingStatusManager_;
  static inline engine::WorldRef<::SystemDialogManager, struct SystemDialogManagerSlot> systemDialogManager_;
  static inline engine::WorldLocal<::UIRaycastManager*, struct UIRaycastManagerSlot> uiRaycastManager_{nullptr};
};
