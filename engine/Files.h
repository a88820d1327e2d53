#pragma once
// Whole-file reads and writes, as the game uses them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
 public:
  static std::optional<std::string> ReadAll(const std::filesystem::path& path);
  // Writes the whole file, creating missing folders. False on any failure.
  static bool WriteAll(const std::filesystem::path& path, std::string_view bytes);
  static bool Exists(const std::filesystem::path& path);
};

}  // namespace engine
