#pragma once
// Where the save lives. The manager creates one back end (SaveDataManager::GetPlatformSaveLoad)
// and reads and writes the whole save through it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ISaveLoad {
 public:
  virtual ~ISaveLoad() = default;

  // Prepares the back end (builds the file path).
  virtual void Initialize() = 0;
  // A save is present.
  virtual bool SaveDataExists() = 0;
  // Stores the bytes as the whole save. False (after an error log) when they could not be
  // stored; the previous save is then still in place.
  virtual bool WriteSaveData(const std::vector<std::uint8_t>& data) = 0;
  // Reads the whole save and hands it to the callback before returning. The callback is not
  // called when there is nothing to read or the read fails (after an error log).
  virtual void LoadSaveData(const std::function<void(const std::vector<std::uint8_t>&)>& callback) = 0;
  // Why the latest LoadSaveData did not call its callback.
  enum class LoadFailure {
    None,        // it did, or nothing was asked yet
    Missing,     // no save by then
    NotAFile,    // a folder, a FIFO, a device... under the save's name
    TooLarge,    // far larger than any save
    CannotRead,  // present but not readable (no permission, an I/O error): not known to be broken
  };
  virtual LoadFailure LastLoadFailure() const { return LoadFailure::None; }
  // Removes the save.
  virtual void DeleteSaveData() = 0;
  // Moves a save that could not be read out of the way, under a name that no earlier kept
  // copy has, so that the next write starts afresh without destroying it. Returns where it
  // went, or "" when nothing was moved.
  virtual std::string SetAsideSaveData() = 0;
};
