#include "core/save/AndroidSaveLoad.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"

using engine::Debug;

AndroidSaveLoad::AndroidSaveLoad() : saveDataPath(engine::Application::PersistentDataPath().string()) {}

void AndroidSaveLoad::Initialize() { filePath = saveDataPath + "/" + fileName; }

bool AndroidSaveLoad::SaveDataExists() {
  std::error_code ec;
  return std::filesystem::exists(filePath, ec);
}

bool AndroidSaveLoad::WriteSaveData(const std::vector<std::uint8_t>& data) {
  Debug::Log("WriteSaveData");
  return save_io::WriteAtomically(filePath, data, writeProbe_);
}

namespace {
// Far above any save; a bigger file is not read into memory at all.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{64} << 20;
}  // namespace

void AndroidSaveLoad::LoadSaveData(const std::function<void(const std::vector<std::uint8_t>&)>& callback) {
  Debug::Log("LoadSaveData");
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(filePath, ec);
  if (!ec && size > kMaxFileSize) {
    Debug::LogError("LoadSaveData: " + filePath + " is too large to be a save (" + std::to_string(size) + " bytes)");
    return;
  }
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    Debug::LogError("LoadSaveData: " + filePath + " cannot be opened");
    return;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Debug::LogError("LoadSaveData: " + filePath + " cannot be read");
    return;
  }
  in.close();
  callback(bytes);
}

void AndroidSaveLoad::DeleteSaveData() {
  std::error_code ec;
  if (std::filesystem::exists(filePath, ec)) std::filesystem::remove(filePath, ec);
}

std::string AndroidSaveLoad::SetAsideSaveData() {
  if (!SaveDataExists()) return "";
  return save_io::SetAside(filePath);
}
