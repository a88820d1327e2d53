/*
 * Changes the current save record in one press, either forward to cleared stages or back from
 * them. Both actions get their manager through Save(), which throws before anything is changed,
 * then write the record and last show the dialog, if there is one.
 */
#include "debug/console/SaveDataDebugManager.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "core/dialog/SystemDialogManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SaveDataDebugManager)

void SaveDataDebugManager::Start() { saveManager = engine::Ref<SaveDataManager>(GameInstance::SaveDataManager().get()); }

SaveDataManager* SaveDataDebugManager::Save() {
  // Used before its Start (the page's button in the first frame): the manager at hand.
  if (!saveManager) saveManager = engine::Ref<SaveDataManager>(GameInstance::SaveDataManager().get());
  SaveDataManager* save = saveManager.get();
  // The callers use CurrentGameData() without a check of their own, so the record is tested here
  // too.
  if (!save || !save->CurrentGameData()) throw std::runtime_error("no save record");
  return save;
}

void SaveDataDebugManager::CheatMode() {
  SaveDataManager* save = Save();
  save->AddOmbrahavenPoint(100000);
  save->AddMagicStone(100);
  save->CurrentGameData()->isFirstTutorialClear = true;
  const std::array<std::uint8_t, 6> avatar{};
  save->SetAvatarSelectData(avatar);
  save->SetExistAvatarData(true);
  // Stages count from 1 and the bound is included, so this covers 1 to 13.
  for (int stage = 1; stage <= CheatStages; ++stage) save->AddStageClearCount_checkThatIsFirstTime(stage);
  save->Save();
  if (SystemDialogManager* dialog = GameInstance::SystemDialogManager()) dialog->ShowText(std::string(CheatText));
}

void SaveDataDebugManager::SaveDataClear() {
  SaveDataManager* save = Save();
  save->ResetStageClearCount();
  save->CurrentGameData()->isFirstTutorialClear = false;
  save->Save();
  if (SystemDialogManager* dialog = GameInstance::SystemDialogManager()) dialog->ShowText(std::string(ClearText));
}
