#pragma once
// A command line read and checked as the game reads it at start-up, with the test's own data
// folder in front.
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/EngineFixture.h"

namespace app_test {

class CommandLineFixture : public testing_support::EngineFixture {
 protected:
  std::optional<app::Plan> CheckArgs(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), {"--data-dir", dataDir.string()});
    auto options = app::ParseArguments(args, error);
    if (!options) return std::nullopt;
    return app::Check(*options, error);
  }
};

}  // namespace app_test
