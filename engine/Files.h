#pragma once
// Whole-file reads and writes, as the game uses them. Reads take regular files only and at
// most a bounded size: a folder, a device, a FIFO or a socket under a data file's name is
// refused at once (never blocked on), and so is a file larger than the bound.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
 public:
  // The bound of ReadAll unless the caller gives one: far above any document the game reads.
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;

  struct ReadResult {
    enum class Status {
      Read,        // `data` holds the whole file
      Missing,     // nothing by that name
      NotAFile,    // a folder, a device, a FIFO, a socket
      TooLarge,    // a regular file above the bound
      Failed,      // could not be opened or read
    };
    Status status = Status::Failed;
    std::string data;
    // Why it was not read, naming the path; empty when it was.
    std::string error;
  };
  // Reads a whole regular file of at most `maxBytes`.
  static ReadResult Read(const std::filesystem::path& path, std::size_t maxBytes = kDefaultMaxBytes);

  // The same, as the text or nothing; the reason goes to `error` when given.
  static std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error = nullptr,
                                            std::size_t maxBytes = kDefaultMaxBytes);
  // Writes the whole file, creating missing folders. False on any failure.
  static bool WriteAll(const std::filesystem::path& path, std::string_view bytes);
  static bool Exists(const std::filesystem::path& path);
};

}  // namespace engine
