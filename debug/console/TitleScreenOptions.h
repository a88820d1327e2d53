#pragma once
// The title screen's page: the first-tutorial flag and the avatar.
#include "debug/console/BaseDebugConsoleOptions.h"

class TitleScreenOptions : public BaseDebugConsoleOptions {
 public:
  static constexpr const char* Category = "TitleScreen";

  std::vector<engine::ConsoleOption> Options() override;

  void ResetFirstTutorialFlag();
  void SetFirstTutorialFlag();
  // The avatar 1, 1, 1, 0, 0, 0, marked as not existing.
  void ResetAvatarSaveData();
};
