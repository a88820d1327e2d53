/*
 * Answers the version interface with fixed values: no name and code 0.
 */
#pragma once
#include <string>

#include "core/util/IVersionChecker.h"

class StandAloneWinVersionChecker : public IVersionChecker {
 public:
  std::string GetVersionName() override { return ""; }
  int GetVersionCode() override { return 0; }
};
