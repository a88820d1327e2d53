#pragma once
// A back end that stores nothing: no save is ever present and writes are dropped. Never
// selected.
#include "core/save/ISaveLoad.h"

class PS4SaveLoad : public ISaveLoad {
 public:
  void Initialize() override {}
  bool SaveDataExists() override { return false; }
  bool WriteSaveData(const std::vector<std::uint8_t>&) override { return false; }
  void LoadSaveData(const std::function<void(const std::vector<std::uint8_t>&)>&) override {}
  void DeleteSaveData() override {}
  std::string SetAsideSaveData() override { return ""; }
};
