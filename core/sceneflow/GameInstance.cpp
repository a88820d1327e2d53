/*
 * Fills the static hub at start-up and empties it on an engine reset. Init first looks up the
 * scene's managers and builds the pointer manager, and only then runs their Init methods, so a
 * manager being initialised can already fetch handles to the others. GameManager::Awake makes the
 * call, and GameManager's own Init is the first to run. The hub merely refers to the scene's
 * managers, while the pointer manager is owned through a per-world holder that Clear releases.
 */
#include "core/sceneflow/GameInstance.h"

#include <memory>

#include "core/audio/AudioManager.h"
#include "core/dialog/SystemDialogManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/BaseInGameDebugManager.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "core/state/InputManager.h"
#include "core/sceneflow/BaseTitleScreenManager.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Engine.h"
#include "engine/Find.h"

namespace {
// The pointer manager is a plain object that lives for the run of its world.
struct OwnedRaycast {
  std::unique_ptr<UIRaycastManager> manager;
};
std::unique_ptr<UIRaycastManager>& OwnedRaycastManager() { return engine::detail::Local<OwnedRaycast>().manager; }

// The hub and the flags that outlive scene changes start afresh with the engine.
const engine::ResetHook kResetGameStatics{"GameInstance", [] {
                                            GameInstance::Clear();
                                            // Puts the first load after a reset back on the
                                            // first-load branch of GameManager::TipsObjectEnable.
                                            GameManager::alreadyShowKORVEXLogo = false;
                                            BaseTitleScreenManager::ReturnTitle = false;
                                          }};
}  // namespace

void GameInstance::Init() {
  using engine::FindObjectOfType;
  gameManager_ = engine::Ref<::GameManager>(FindObjectOfType<::GameManager>());
  audioManager_ = engine::Ref<::AudioManager>(FindObjectOfType<::AudioManager>());
  inputManager_ = engine::Ref<::InputManager>(FindObjectOfType<::InputManager>());
  saveDataManager_ = engine::Ref<::SaveDataManager>(FindObjectOfType<::SaveDataManager>());
  localizeManager_ = engine::Ref<::LocalizeManager>(FindObjectOfType<::LocalizeManager>());
  // Looked up like the others, but it has no Init call in the sequence below.
  broomSettingStatusManager_ = engine::Ref<::BroomSettingStatusManager>(FindObjectOfType<::BroomSettingStatusManager>());
  systemDialogManager_ = engine::Ref<::SystemDialogManager>(FindObjectOfType<::SystemDialogManager>());
  OwnedRaycastManager() = std::make_unique<::UIRaycastManager>();
  // The hub keeps a plain pointer into the holder, so it must be set again whenever the holder
  // receives a new object.
  uiRaycastManager_ = OwnedRaycastManager().get();

  // A manager may rely only on those initialised before it.
  if (auto* m = gameManager_.get()) m->Init();
  if (auto* m = saveDataManager_.get()) m->Init();
  if (auto* m = localizeManager_.get()) m->Init();
  if (auto* m = audioManager_.get()) m->Init();
  if (auto* m = inputManager_.get()) m->Init();
  // Needs no null test, unlike the looked-up managers: the object was created a few lines above.
  uiRaycastManager_.value()->Init();
  if (auto* m = systemDialogManager_.get()) m->Init();
  if (auto* debug = FindObjectOfType<BaseInGameDebugManager>()) debug->Init();
}

void GameInstance::Clear() {
  gameManager_.reset();
  audioManager_.reset();
  inputManager_.reset();
  saveDataManager_.reset();
  localizeManager_.reset();
  broomSettingStatusManager_.reset();
  systemDialogManager_.reset();
  // The plain pointer is cleared before its owner lets go, so it is not left pointing at a
  // destroyed object.
  uiRaycastManager_ = nullptr;
  OwnedRaycastManager().reset();
}

void GameInstance::SetForTest(::GameManager* m) { gameManager_ = engine::Ref<::GameManager>(m); }
void GameInstance::SetForTest(::AudioManager* m) { audioManager_ = engine::Ref<::AudioManager>(m); }
void GameInstance::SetForTest(::InputManager* m) { inputManager_ = engine::Ref<::InputManager>(m); }
void GameInstance::SetForTest(::SaveDataManager* m) { saveDataManager_ = engine::Ref<::SaveDataManager>(m); }
void GameInstance::SetForTest(::LocalizeManager* m) { localizeManager_ = engine::Ref<::LocalizeManager>(m); }
void GameInstance::SetForTest(::BroomSettingStatusManager* m) {
  broomSettingStatusManager_ = engine::Ref<::BroomSettingStatusManager>(m);
}
void GameInstance::SetForTest(::SystemDialogManager* m) { systemDialogManager_ = engine::Ref<::SystemDialogManager>(m); }
