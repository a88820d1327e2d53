#pragma once
// A plan: what the driver does, one step a line, in order. `#` starts a comment (outside
// quotes); blank lines are skipped. Every line is made into its step when the plan is read,
// so a line that names no step, or whose words its step refuses, stops the plan before the
// run starts.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debug/driver/Step.h"

namespace driver {

struct PlanLine {
  int number = 0;      // 1-based, in the plan's text
  std::string text;    // the line without its comment, trimmed
  std::unique_ptr<Step> step;
};

struct Plan {
  std::string name;  // the file, or the built-in plan's name
  std::vector<PlanLine> lines;

  // nullopt with "NAME line N: why" in `error`.
  static std::optional<Plan> Parse(std::string_view text, std::string name, std::string& error);
  static std::optional<Plan> ReadFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace driver
