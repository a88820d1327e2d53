#pragma once
// A generator under tools/ run into a temporary folder instead of the checkout, so that a test
// can check the files we ship under assets/ are what the generator writes today.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class ToolOutput {
 public:
  // `tool` is a path under tools/; `outOption` is the tool's option naming the folder it
  // writes into, and `extra` goes after it on the command line.
  explicit ToolOutput(std::string tool, std::string outOption = "--out", std::string extra = "");
  ~ToolOutput();
  ToolOutput(const ToolOutput&) = delete;
  ToolOutput& operator=(const ToolOutput&) = delete;

  static bool PythonAvailable();

  // Runs the tool; false when it fails, with the command and what it printed in error().
  bool Run();
  const std::string& error() const { return error_; }
  const std::filesystem::path& folder() const { return folder_; }

  // The files it wrote under `folders` (paths relative to its output folder, sorted); every
  // file it wrote when no folder is given.
  std::vector<std::string> Written(const std::vector<std::string>& folders = {}) const;
  // "" when every file written under `folders` is byte for byte the one under assets/;
  // otherwise the first one (in path order) that differs or is not shipped, with the line
  // where it differs and both versions of that line. Writing nothing there is a difference.
  std::string FirstDifference(const std::vector<std::string>& folders = {}) const;
  // The files shipped under assets/<folder> that the tool no longer writes (a folder that is
  // the tool's alone: what it stopped making should not be shipped).
  std::vector<std::string> NotWritten(const std::string& folder) const;

 private:
  std::string tool_;
  std::string outOption_;
  std::string extra_;
  std::filesystem::path folder_;
  std::string error_;
};

}  // namespace testing_support
