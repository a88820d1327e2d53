/*
 * Builds three buttons whose handlers go through Save(), which fetches the save manager anew at
 * each call and throws when there is none. The handlers change the manager's data and make no
 * separate call to Save() on it.
 */
#include "debug/console/TitleScreenOptions.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"

namespace {

SaveDataManager& Save() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) throw std::runtime_error("no SaveDataManager");
  return *save;
}

}  // namespace

std::vector<engine::ConsoleOption> TitleScreenOptions::Options() {
  // The lambdas capture this, so the options must not be used after the page object is gone.
  return {
      Button(Category, "初回Tutorialフラグ リセット", [this] { ResetFirstTutorialFlag(); }),
      Button(Category, "初回Tutorial クリア", [this] { SetFirstTutorialFlag(); }),
      Button(Category, "アバターデータ削除", [this] { ResetAvatarSaveData(); }),
  };
}

void TitleScreenOptions::ResetFirstTutorialFlag() { Save().ResetFirstTutorialFlag(); }
void TitleScreenOptions::SetFirstTutorialFlag() { Save().ClearFirstTutorial(); }
void TitleScreenOptions::ResetAvatarSaveData() {
  const std::array<std::uint8_t, 6> avatar{1, 1, 1, 0, 0, 0};
  Save().SetAvatarSelectData(avatar);
  Save().SetExistAvatarData(false);
}
