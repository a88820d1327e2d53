#pragma once
// What a person hears of a run: the game's sound on the machine's sound device, or, with a
// capture folder, mixed frame by frame in game time into a wave file there (so a headless run
// that goes faster than real time is still heard as it was played). Started only when the
// command line asks for sound; a missing device is one log line and the run goes on silent.
#include <filesystem>
#include <string>

namespace platform {

struct SoundSettings {
  std::filesystem::path clipFolder;  // clip files are found below it (the assets folder)
  std::filesystem::path waveFile;    // empty: the sound device
  int waveSampleRate = 22050;
};

enum class SoundStart { Device, WaveFile, Silent };

// Installs the output into the engine's audio step. Silent: no device and no file (`why`
// says what failed); the game runs on exactly as without sound.
SoundStart StartSound(const SoundSettings& settings, std::string& why);

}  // namespace platform
