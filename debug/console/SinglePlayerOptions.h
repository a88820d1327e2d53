#pragma once
// The single-player stage's page: end the race at once.
#include "debug/console/BaseDebugConsoleOptions.h"

class SinglePlayerOptions : public BaseDebugConsoleOptions {
 public:
  static constexpr const char* Category = "SinglePlayer";

  std::vector<engine::ConsoleOption> Options() override;

  // Throws when the loaded scenes hold no race scene manager.
  void RaceEnd();
};
