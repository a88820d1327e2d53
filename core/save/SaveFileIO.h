#pragma once
// File operations of the save back ends: a write that a crash cannot tear, and setting a
// file aside without overwriting anything.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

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
// False after an error log when the target was not replaced.
bool WriteAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                     const WriteProbe& probe = nullptr);

// The temporary file WriteAtomically uses for `target`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Moves `file` to "<file>.unreadable", or "<file>.unreadable.1", ".2" ... whichever does not
// exist yet; never replaces an existing file. Returns the new path, or "" after an error log.
std::string SetAside(const std::filesystem::path& file);

}  // namespace save_io
