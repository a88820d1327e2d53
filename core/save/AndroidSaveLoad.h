#pragma once
// The save as the file "data.bin" in the persistent data folder: the back end the game uses.
#include <string>

#include "core/save/ISaveLoad.h"
#include "core/save/SaveFileIO.h"

class AndroidSaveLoad : public ISaveLoad {
 public:
  // Reads the persistent data folder.
  AndroidSaveLoad();

  void Initialize() override;
  bool SaveDataExists() override;
  bool WriteSaveData(const std::vector<std::uint8_t>& data) override;
  void LoadSaveData(const std::function<void(const std::vector<std::uint8_t>&)>& callback) override;
  void DeleteSaveData() override;
  std::string SetAsideSaveData() override;
  LoadFailure LastLoadFailure() const override { return lastLoadFailure_; }

  // Tests stop a write part-way with this, as a crash would.
  void SetWriteProbeForTesting(save_io::WriteProbe probe) { writeProbe_ = std::move(probe); }

  std::string saveDataPath;
  std::string fileName = "data.bin";
  std::string filePath;

 private:
  save_io::WriteProbe writeProbe_;
  LoadFailure lastLoadFailure_ = LoadFailure::None;
};
