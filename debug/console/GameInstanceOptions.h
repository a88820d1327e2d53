#pragma once
// The general page of the debug console, registered for the whole run: the developer log,
// the eye-texture resolution, post-processing, a scene change by number and the loading tips.
#include <optional>
#include <utility>
#include <vector>

#include "core/types/SceneTypes.h"
#include "debug/console/BaseDebugConsoleOptions.h"

class GameInstanceOptions : public BaseDebugConsoleOptions {
 public:
  static constexpr const char* Category = "GameInstance";
  static constexpr const char* NotInBuildSettings = "BuildSettingに設定されていないSceneです";
  static constexpr const char* CheatModeButton = "セーブデータ チートモード";
  static constexpr const char* SaveDataClearButton = "セーブデータ クリア";

  std::vector<engine::ConsoleOption> Options() override;

  bool DebugLogEnable() const;
  void DebugLogEnable(bool enable);
  float ResolutionScale() const;
  void ResolutionScale(float scale);
  // Throws when the loaded scenes hold no post-processing layer.
  bool PostProcessToggle() const;
  void PostProcessToggle(bool ignored);
  float DebugSceneLoad() const;
  // Loads the scenes that number names with the fade wipe (nothing for a number outside the
  // table; the refusal log for one that is not a number).
  void DebugSceneLoad(float n);
  void SetTrueTipsLoadHistory();
  void SetFalseTipsLoadHistory();

  // The master and child scene a number names; nullopt for none. NaN is not asked here.
  static std::optional<std::pair<ISMS_SceneType, SC_SceneType>> ScenesForNumber(double n);
};
