/*
 * Locates the tests' assets and manages temporary data folders, whose names join the process id
 * and a counter so that parallel test processes do not collide.
 */
#include "support/EngineFixture.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

namespace testing_support {

std::filesystem::path TestAssetsPath() { return BROOM_TEST_ASSETS_DIR; }

std::filesystem::path MakeTestDataFolder() {
  static std::atomic<int> counter{0};
  auto folder = std::filesystem::temp_directory_path() /
                ("broom-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  // Process ids get reused, so whatever an earlier run left under this name goes first.
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  return folder;
}

void RemoveTestDataFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace testing_support
