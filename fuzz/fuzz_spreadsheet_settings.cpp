// Fuzz target for the spreadsheet settings file: whatever the file holds, reading it gives
// settings or nothing (never a crash or an unbounded allocation), and the settings read are
// within their limits.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/SpreadsheetReader.h"

namespace {
// The reader takes a file, so each input is written to one; in memory where the system has a
// memory file system, since a disk write per input cost more than the read itself.
std::filesystem::path SettingsFile() {
  static const std::filesystem::path file = [] {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path dir = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return dir / ("broom-fuzz-settings-" + std::to_string(::getpid()) + ".json");
  }();
  return file;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetEnabled(false);
  // The name is made before the handler is registered, so that it outlives the handler.
  SettingsFile();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove(SettingsFile(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(SettingsFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto settings = engine::SpreadsheetSettings::LoadFile(SettingsFile());
  if (settings && (settings->timeoutSeconds <= 0 || settings->timeoutSeconds > 120)) __builtin_trap();
  return 0;
}
