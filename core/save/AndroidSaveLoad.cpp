/*
 * Keeps the save as a single file and reports why a load failed. Initialize has to run before the
 * other operations, since it builds the filePath they all use. Writing, reading and setting aside
 * go through save_io, while existence checks and deletion use the file system directly.
 */
#include "core/save/AndroidSaveLoad.h"

#include <system_error>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

using engine::Debug;

AndroidSaveLoad::AndroidSaveLoad() : saveDataPath(engine::Application::PersistentDataPath().string()) {}

// Later changes to saveDataPath or fileName take effect only when this runs again.
void AndroidSaveLoad::Initialize() { filePath = saveDataPath + "/" + fileName; }

bool AndroidSaveLoad::SaveDataExists() {
  // The error_code overload does not throw; if the check itself fails, the answer is false.
  std::error_code ec;
  return std::filesystem::exists(filePath, ec);
}

bool AndroidSaveLoad::WriteSaveData(const std::vector<std::uint8_t>& data) {
  Debug::Log("WriteSaveData");
  return save_io::WriteAtomically(filePath, data, writeProbe_);
}

namespace {
// Far above any save; a bigger file is not read into memory at all.
constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;
}  // namespace

void AndroidSaveLoad::LoadSaveData(const std::function<void(const std::vector<std::uint8_t>&)>& callback) {
  Debug::Log("LoadSaveData");
  using Status = engine::Files::ReadResult::Status;
  engine::Files::ReadResult r = save_io::ReadFile(filePath, kMaxFileSize);
  // Reset before the switch, so an earlier failure does not outlive a successful load and the
  // callback already sees None.
  lastLoadFailure_ = LoadFailure::None;
  switch (r.status) {
    case Status::Read: break;
    case Status::TooLarge:
      Debug::LogError("LoadSaveData: " + filePath + " is too large to be a save (over " + std::to_string(kMaxFileSize) +
                      " bytes)");
      lastLoadFailure_ = LoadFailure::TooLarge;
      return;
    case Status::NotAFile:
      Debug::LogWarning("LoadSaveData: " + r.error + "; it is not a save and is left alone");
      lastLoadFailure_ = LoadFailure::NotAFile;
      return;
    case Status::Missing:
      Debug::LogError("LoadSaveData: " + r.error);
      lastLoadFailure_ = LoadFailure::Missing;
      return;
    case Status::Failed:
      Debug::LogError("LoadSaveData: " + r.error);
      lastLoadFailure_ = LoadFailure::CannotRead;
      return;
  }
  // The callback takes a byte vector, so the contents are copied over, and the read buffer is
  // emptied before the callback runs.
  const std::vector<std::uint8_t> bytes(r.data.begin(), r.data.end());
  r.data.clear();
  callback(bytes);
}

void AndroidSaveLoad::DeleteSaveData() {
  std::error_code ec;
  // Errors end up in ec and are not reported; a missing file is simply skipped.
  if (std::filesystem::exists(filePath, ec)) std::filesystem::remove(filePath, ec);
}

std::string AndroidSaveLoad::SetAsideSaveData() {
  if (!SaveDataExists()) return "";
  // Only a file can be a broken save; whatever else has its name is not ours to move.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(filePath, ec)) return "";
  return save_io::SetAside(filePath);
}
