#pragma once
// File operations of the save back ends: a write that a crash cannot tear, and setting a
// file aside without overwriting anything.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "engine/Files.h"

namespace save_io {

enum class WriteStep {
  Writing,  // a chunk of the temporary file was written (bytes so far)
  Flushed,  // the temporary file is complete and flushed to the disk
};

// Called at each step of a write; returning false stops the write right there, leaving the
// files as a crash at that moment would. For tests.
using WriteProbe = std::function<bool(WriteStep step, std::size_t bytesWritten)>;

// Writes `bytes` to a temporary file beside `target`, flushes it to the disk and renames it
// over `target`: at any moment the target holds either its old content or the new one.
// The temporary file has a name of its own ("<target>.tmp-" and a unique suffix) and is
// created exclusively, never through a link, so that nothing planted under a temporary name
// is written through and two writers never share one. False after an error log when the
// target was not replaced.
bool WriteAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                     const WriteProbe& probe = nullptr);

// What the temporary files of WriteAtomically for `target` start with.
std::string TemporaryPrefixFor(const std::filesystem::path& target);

// Removes the temporary files a write for `target` left when its process was killed: only
// regular files under TemporaryPrefixFor(target), never links. Call it only while holding
// the folder's lock, so that no running write loses its file. Returns how many it removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& target);

// Reads a whole save file, as engine::Files::Read does.
engine::Files::ReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes);

// Makes every ReadFile fail as an open refused with `error` (an errno value; 0 ends it),
// whoever the process runs as. For tests: a root process reads a file whatever its mode.
void SetReadFailureForTesting(int error);

// What is at `path`, as the save sees it: nothing, a file (or a link to one), or something
// else that must be left alone; `what` then says what it is.
enum class Kind { Missing, File, Other };
Kind KindOf(const std::filesystem::path& path, std::string* what = nullptr);

// An exclusive advisory lock on a folder, held for as long as the object lives: one running
// game per data folder.
class FolderLock {
 public:
  enum class Result {
    Locked,  // this process holds the folder now
    Busy,    // another process holds it
    Failed,  // the folder cannot be opened or locked (not a folder, no access, ...)
  };
  FolderLock() = default;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  // Tries once, without waiting; `why` explains a result other than Locked.
  Result Acquire(const std::filesystem::path& folder, std::string* why = nullptr);
  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

// Moves `file` to "<file>.unreadable", or "<file>.unreadable.1", ".2" ... whichever does not
// exist yet; never replaces an existing file. Returns the new path, or "" after an error log.
std::string SetAside(const std::filesystem::path& file);

}  // namespace save_io
