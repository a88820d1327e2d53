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
#include "core/ui/UIRaycastManager.h"
#include "engine/Find.h"

namespace {
// The pointer manager is a plain object that lives for the run.
std::unique_ptr<UIRaycastManager>& OwnedRaycastManager() {
  static std::unique_ptr<UIRaycastManager> m;
  return m;
}
}  // namespace

void GameInstance::Init() {
  using engine::FindObjectOfType;
  gameManager_ = FindObjectOfType<::GameManager>();
  audioManager_ = FindObjectOfType<::AudioManager>();
  inputManager_ = FindObjectOfType<::InputManager>();
  saveDataManager_ = FindObjectOfType<::SaveDataManager>();
  localizeManager_ = FindObjectOfType<::LocalizeManager>();
  broomSettingStatusManager_ = FindObjectOfType<::BroomSettingStatusManager>();
  systemDialogManager_ = FindObjectOfType<::SystemDialogManager>();
  OwnedRaycastManager() = std::make_unique<::UIRaycastManager>();
  uiRaycastManager_ = OwnedRaycastManager().get();

  // A manager may rely only on those initialised before it.
  if (gameManager_) gameManager_->Init();
  if (saveDataManager_) saveDataManager_->Init();
  if (localizeManager_) localizeManager_->Init();
  if (audioManager_) audioManager_->Init();
  if (inputManager_) inputManager_->Init();
  uiRaycastManager_->Init();
  if (systemDialogManager_) systemDialogManager_->Init();
  if (auto* debug = FindObjectOfType<BaseInGameDebugManager>()) debug->Init();
}

void GameInstance::Clear() {
  gameManager_ = nullptr;
  audioManager_ = nullptr;
  inputManager_ = nullptr;
  saveDataManager_ = nullptr;
  localizeManager_ = nullptr;
  broomSettingStatusManager_ = nullptr;
  systemDialogManager_ = nullptr;
  uiRaycastManager_ = nullptr;
  OwnedRaycastManager().reset();
}
